#!/usr/bin/python3
"""Kelvane in a browser, tested in headless Chromium with real key events.

A copy of the built page is opened by file:// from an empty folder. For a
table of worksheets the page's report must equal kelvane-report's line for
line; the messages of a refused key, a too long score, an out-of-range score
and too few Indexes must be the desktop's, with the focus where the desktop
puts it; the page must send no request and break no rule of its
Content-Security-Policy; the worksheet must fit a phone's 390 px without
sideways scrolling. Screenshots at desktop and phone widths go to the output
folder.

page_test.py PAGE NATIVE_KELVANE_REPORT OUTPUT_FOLDER [UNITTEST OPTIONS]
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE, NATIVE, OUTPUT = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
COMPUTE_TIMEOUT = 300  # seconds a Compute may take before the test gives up
# Whether the page computes in the 80-bit format, as the desktop does: then
# even reports whose figures lie at a printed tie must be the desktop's.
EXACT = os.environ.get("KELVANE_WEB_EXACT", "1") == "1"


def native_criterion_argument(row):
    """kelvane-report's --criterion took a row number (0-6) and now takes a
    percentage; the page's radio buttons are rows either way."""
    help_text = subprocess.run([NATIVE, "--help"], capture_output=True, text=True).stdout
    if "0-6" in help_text:
        return str(row)
    return ["25", "15.87", "15", "10", "5", "2", "1"][row]


def native_report(case, notes_path):
    args = [NATIVE, "--scores", ",".join(case["scores"]), "--differences",
            ["pairwise", "deviations"][case.get("differences", 1)],
            "--criterion", native_criterion_argument(case.get("criterion", 4)),
            "--repeat", str(case.get("repeat", 1))]
    if case.get("bonferroni"):
        args.append("--bonferroni")
    if "notes" in case:
        with open(notes_path, "w", encoding="utf-8") as f:
            f.write(case["notes"])
        args += ["--notes", notes_path]
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def native_message(scores):
    """The worksheet's message for scores kelvane-report refuses, as it
    prints it on standard error: one message line per line."""
    run = subprocess.run([NATIVE, "--scores", ",".join(scores)], capture_output=True, text=True)
    assert run.returncode == 2, run
    return run.stderr.rstrip("\n")


# Worksheets whose reports must equal kelvane-report's. Each reason says what
# the case covers.
CASES = [
    dict(reason="every Index given, the defaults", scores=["85", "92", "104", "96", "78", "88"]),
    dict(reason="missing Indexes, pairwise differences, Bonferroni, 25%", scores=["85", "", "92", "104", "96", ""],
         differences=0, bonferroni=1, criterion=0),
    dict(reason="decimals, the 15.87% criterion, a deviation at a printed tie",
         scores=["75.5", "91", "101", "79.25", "107", ""], criterion=1, tie=True),
    dict(reason="15% and deviations with Bonferroni, a deviation at a printed tie",
         scores=["119", "136", "137", "111.75", "137", "130"], criterion=2, bonferroni=1, tie=True),
    dict(reason="10%, pairwise, low scores", scores=["62", "70", "58", "81", "66", "61"], criterion=3, differences=0),
    dict(reason="2% and notes over two lines", scores=["100", "100", "100", "100", "100", "100"], criterion=5,
         notes="Seen on the ward.\nRetest in six months."),
    dict(reason="1%, two Indexes only, one at the top of its range", scores=["", "", "137", "", "45", ""], criterion=6),
    dict(reason="repeated Computes continue the random stream", scores=["80", "95", "99", "", "84", "90"], repeat=3),
]


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kelvane-web-")
        cls.page = os.path.join(cls.folder, "kelvane.html")
        shutil.copyfile(PAGE, cls.page)
        cls.profile = tempfile.mkdtemp(prefix="kelvane-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--no-first-run",
                         "--disable-dev-shm-usage", f"--user-data-dir={cls.profile}", "--window-size=1280,900"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        # Every rule of the page's policy that is broken is recorded before
        # the page's own scripts run.
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.__violations = [];"
            "document.addEventListener('securitypolicyviolation',"
            " e => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));")})
        cls.url = "file://" + cls.page

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)
        shutil.rmtree(cls.profile, ignore_errors=True)

    # --- helpers ---

    def open_page(self, forget=True):
        """Opens the page; `forget`: with nothing kept from an earlier test,
        whose kept scores the page would otherwise put back into the fields."""
        self.driver.get(self.url)
        self.wait_until_ready()
        if forget:
            self.driver.execute_script("localStorage.clear()")
            self.driver.get(self.url)
            self.wait_until_ready()
        self.assert_no_violations()

    def wait_until_ready(self):
        WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(lambda d: d.execute_script("return document.body.dataset.ready"))

    def field(self, k):
        return self.driver.find_element(By.ID, f"txtInput{k}")

    def by_name(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, f"[aria-label=\"{name}\"]")

    def type_scores(self, scores):
        for k, text in enumerate(scores, start=1):
            if text:
                self.field(k).send_keys(text)

    def choose(self, group, value):
        self.driver.find_element(By.CSS_SELECTOR, f"input[name={group}][value=\"{value}\"]").click()

    def press_compute(self):
        computes = int(self.driver.execute_script("return document.body.dataset.computes || '0'"))
        self.driver.find_element(By.ID, "compute").click()
        return computes

    def wait_for_computes(self, count):
        """Waits until `count` Computes are done; a message instead fails at
        once with its text."""
        WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(
            lambda d: d.execute_script("return document.body.dataset.computes") == str(count)
            or d.find_elements(By.CSS_SELECTOR, "dialog[open]"))
        if self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"):
            self.fail("the page said: " + self.driver.execute_script(
                "return document.getElementById('message-text').textContent"))

    def message(self):
        dialog = WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(
            lambda d: d.find_element(By.CSS_SELECTOR, "dialog[open]"))
        self.assertEqual(dialog.get_attribute("role"), "alertdialog")
        return self.driver.execute_script("return document.getElementById('message-text').textContent")

    def dismiss_message(self):
        self.message()
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        WebDriverWait(self.driver, 10).until(lambda d: not d.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    def active_id(self):
        return self.driver.execute_script("return document.activeElement.id")

    def assert_focus_goes_to(self, element_id):
        """The dialog loses its open attribute at once, but its close event,
        after which the page moves the focus, comes in a later task: wait
        for the focus to settle before comparing."""
        try:
            WebDriverWait(self.driver, 5).until(lambda d: self.active_id() == element_id)
        except TimeoutException:
            pass
        self.assertEqual(self.active_id(), element_id)

    def assert_no_violations(self):
        self.assertEqual(self.driver.execute_script("return window.__violations"), [])

    # --- tests ---

    def test_reports_equal_kelvane_report(self):
        notes_path = os.path.join(tempfile.mkdtemp(prefix="kelvane-notes-"), "notes.txt")
        for case in CASES:
            with self.subTest(case["reason"]):
                if case.get("tie") and not EXACT:
                    self.skipTest("this build's extended type is not the 80-bit format")
                self.open_page()
                self.type_scores(case["scores"])
                self.choose("criterion", case.get("criterion", 4))
                self.choose("differences", case.get("differences", 1))
                self.choose("bonferroni", case.get("bonferroni", 0))
                if "notes" in case:
                    self.by_name("User's Notes").send_keys(case["notes"])
                for n in range(case.get("repeat", 1)):
                    self.press_compute()
                    self.wait_for_computes(n + 1)
                report = self.by_name("Report").get_attribute("value")
                expected = native_report(case, notes_path)
                self.assertEqual(report.split("\n"), expected.rstrip("\n").split("\n"))
                self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "#chart svg"))
        self.assert_no_violations()

    def test_refused_key_keeps_what_was_typed(self):
        self.open_page()
        field = self.by_name("Immediate Memory Index score")
        field.click()
        field.send_keys("12")
        field.send_keys("a")
        self.assertTrue(self.message().startswith("INPUT ERROR"))
        self.dismiss_message()
        self.assert_focus_goes_to("txtInput1")
        self.assertEqual(field.get_attribute("value"), "12")
        field.send_keys(",5")  # a comma comes in as a full stop
        self.assertEqual(field.get_attribute("value"), "12.5")

    def test_too_long_score(self):
        self.open_page()
        field = self.by_name("Language Index score")
        field.click()
        field.send_keys("1234567")
        self.assertEqual(self.message(), "Maximum length of input is 6 characters.")
        self.dismiss_message()
        self.assertEqual(field.get_attribute("value"), "123456")
        self.assert_focus_goes_to("txtInput3")

    def test_compute_messages_are_the_desktops(self):
        for scores, focused in ((["85", "300", "", "", "", ""], "txtInput2"), (["85", "", "", "", "", "90"], "txtInput1")):
            with self.subTest(scores=scores):
                self.open_page()
                self.type_scores(scores)
                self.press_compute()
                self.assertEqual(self.message(), native_message(scores))
                self.dismiss_message()
                self.assert_focus_goes_to(focused)
                self.assertEqual(self.by_name("Report").get_attribute("value"), "")

    def test_scores_are_kept_and_forgotten(self):
        self.open_page()
        self.type_scores(["85", "", "", "", "", "92.5"])
        self.press_compute()
        self.dismiss_message()  # too few Indexes: the scores are kept all the same
        self.open_page(forget=False)
        self.assertEqual([self.field(k).get_attribute("value") for k in range(1, 7)], ["85", "", "", "", "", "92.5"])
        self.driver.find_element(By.ID, "forget").click()
        self.dismiss_message()
        self.open_page(forget=False)
        self.assertEqual([self.field(k).get_attribute("value") for k in range(1, 7)], [""] * 6)

    def test_accessible_names_are_the_desktops(self):
        self.open_page()
        for name in ("Immediate Memory Index score", "Visuospatial/Constructional Index score", "Language Index score",
                     "Attention Index score", "Delayed Memory Index score", "Total Scale Index score",
                     "User's Notes", "Report"):
            self.assertTrue(self.by_name(name).is_displayed(), name)
        buttons = [b.text for b in self.driver.find_elements(By.TAG_NAME, "button")]
        for name in ("Compute", "Clear Data", "Save report", "Print", "Clear Results", "Forget the kept scores"):
            self.assertIn(name, buttons)

    def test_no_request_leaves_the_page(self):
        self.open_page()
        self.type_scores(["90", "91", "", "", "", ""])
        self.press_compute()
        self.wait_for_computes(1)
        self.assert_no_violations()
        # The log holds the browser's own pages too (the new-tab page the
        # session starts on, from chrome://): none may reach the network, and
        # the page and its worker may load only what they carry.
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            url = message["params"]["request"]["url"]
            scheme = url.split(":", 1)[0]
            self.assertNotIn(scheme, ("http", "https", "ws", "wss", "ftp"), url)
            if not message["params"].get("documentURL", "").startswith("chrome"):
                self.assertIn(scheme, ("file", "data", "blob"), url)

    def with_script_before_the_page(self, source):
        """Runs `source` in every document before the page's own scripts,
        until the returned function is called."""
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        return lambda: self.driver.execute_cdp_cmd(
            "Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})

    def faults(self):
        return self.driver.execute_script("return document.getElementById('faults').textContent")

    def test_storage_that_cannot_be_written_is_said_and_the_page_computes(self):
        self.open_page()
        restore = self.with_script_before_the_page(
            "Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.',"
            " 'QuotaExceededError'); };")
        try:
            self.driver.get(self.url)
            self.wait_until_ready()
            self.assertIn("does not let Kelvane keep the scores", self.faults())
            self.assertIn("Kelvane computes all the same", self.faults())
            self.type_scores(["85", "92", "104", "96", "78", "88"])
            self.press_compute()
            self.wait_for_computes(1)
            self.assertTrue(self.by_name("Report").get_attribute("value").startswith("\nKelvane - "))
        finally:
            restore()

    def test_a_write_to_storage_that_fails_is_a_warning_and_the_report_comes(self):
        self.open_page()
        self.driver.execute_script(
            "Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.',"
            " 'QuotaExceededError'); };")
        self.type_scores(["85", "92", "104", "96", "78", "88"])
        self.press_compute()
        self.assertIn("Cannot keep the scores in this browser: The quota has been exceeded.", self.message())
        self.dismiss_message()
        self.wait_for_computes(1)

    def test_a_browser_without_webassembly_is_told_so(self):
        restore = self.with_script_before_the_page("delete window.WebAssembly;")
        try:
            self.driver.get(self.url)
            WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(lambda d: self.faults())
            self.assertIn("This browser cannot run WebAssembly, which Kelvane needs to compute", self.faults())
            self.assertEqual(self.driver.find_element(By.ID, "compute").get_attribute("aria-disabled"), "true")
        finally:
            restore()

    def downloaded(self, button, name):
        """Presses `button` and returns the bytes of the file it downloads as
        `name`."""
        folder = tempfile.mkdtemp(prefix="kelvane-downloads-")
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.driver.find_element(By.ID, button).click()
        path = os.path.join(folder, name)
        WebDriverWait(self.driver, 60).until(lambda d: os.path.exists(path) and not os.path.exists(path + ".crdownload"))
        with open(path, "rb") as f:
            data = f.read()
        shutil.rmtree(folder, ignore_errors=True)
        return data

    def test_saved_report_has_the_desktops_line_ends_and_the_chart_saves(self):
        self.open_page()
        self.type_scores(["85", "92", "104", "96", "78", "88"])
        self.press_compute()
        self.wait_for_computes(1)
        report = self.by_name("Report").get_attribute("value")
        saved = self.downloaded("save-report", "results.txt")
        self.assertEqual(saved, report.replace("\n", "\r\n").encode("utf-8"))
        self.assertNotIn(b"\r\r", saved)
        svg = self.downloaded("save-svg", "profile-chart.svg").decode("utf-8")
        self.assertIn("<svg", svg)
        self.assertIn("Index score profile", svg)
        png = self.downloaded("save-png", "profile-chart.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")

    def check_print(self):
        """Print gives the report in full, in a fixed-width font, then its
        chart, and nothing of the worksheet."""
        pdf = os.path.join(OUTPUT, "kelvane-web-print.pdf")
        printed = self.driver.execute_cdp_cmd("Page.printToPDF", {"printBackground": False})
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(printed["data"]))
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
        report = self.by_name("Report").get_attribute("value")
        for line in (report.split("\n")[1], "MAHALANOBIS DISTANCE Index of the overall abnormality of the case's Index score profile:",
                     "Index score profile"):
            self.assertIn(line.strip(), text)
        self.assertNotIn("Forget the kept scores", text)
        fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True, check=True).stdout
        self.assertRegex(fonts, "(?i)mono|courier")

    def test_phone_width_and_screenshots(self):
        os.makedirs(OUTPUT, exist_ok=True)
        for name, width, height, mobile in (("desktop", 1280, 900, False), ("phone", 390, 844, True)):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
            try:
                self.open_page()
                self.type_scores(["85", "92", "104", "96", "78", "88"])
                self.press_compute()
                self.wait_for_computes(1)
                scroll = self.driver.execute_script("return document.documentElement.scrollWidth")
                self.assertLessEqual(scroll, width, f"{name}: the page scrolls sideways")
                # The whole page in one picture: the viewport made as tall as
                # the page, since Chromium leaves parts beyond the viewport
                # unpainted in a capture.
                self.driver.execute_script("window.scrollTo(0, 0)")
                full = self.driver.execute_script("return document.documentElement.scrollHeight")
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": full, "deviceScaleFactor": 1, "mobile": mobile})
                shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
                with open(os.path.join(OUTPUT, f"kelvane-web-{name}.png"), "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
                if not mobile:
                    self.check_print()
            finally:
                self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


if __name__ == "__main__":
    # Arguments after the three above go to unittest (-k PATTERN, for one).
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
