#!/usr/bin/python3
"""Kelvane in a browser, tested in headless Chromium with real key events.

A copy of the built page is opened by file:// from an empty folder. For a
table of worksheets the page's report must equal kelvane-report's line for
line; the messages of a refused key, a too long score, an out-of-range score
and too few Indexes must be the desktop's, with the focus where the desktop
puts it; the page must send no request and break no rule of its
Content-Security-Policy; the worksheet must fit a phone's 390 px without
sideways scrolling. Hostile input (notes of millions of characters, tampered
kept scores, input-method text, an engine that fails) must leave a page that
says so once and still computes the desktop's report; the printed PDF, the
leave-page question, the keep-scores choice and a German browser's decimal
comma are checked against the desktop and kelvane-report, and the saved
ODT and HTML documents hold every report whole with its chart. The repeat
assessment's section, from scores and a data set typed or opened, must equal
kelvane-report --retest's line for line, a refused data set must give the
reader's one line, and its kept state must survive a reload or be said and
forgotten when tampered with. Screenshots at desktop and phone widths go to the output
folder.

page_test.py PAGE NATIVE_KELVANE_REPORT OUTPUT_FOLDER [UNITTEST OPTIONS]
"""
import base64
import html
import json
import os
import re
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


def native_report(case, notes_path, *extra):
    args = [NATIVE, *extra, "--scores", ",".join(case["scores"]), "--differences",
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


def native_retest(first, second, method, data_path, criterion, cwd=None, extra=()):
    """kelvane-report's REPEAT ASSESSMENT section (the lines --retest adds
    to the report of the first occasion's scores) and its full output."""
    common = [NATIVE, *extra, "--scores", ",".join(first), "--criterion", native_criterion_argument(criterion)]
    retest = ["--retest", ",".join(second), "--change-method", method]
    if data_path:
        retest += ["--retest-data", data_path]
    report = subprocess.run(common, capture_output=True, text=True, check=True).stdout
    full = subprocess.run(common + retest, capture_output=True, text=True, check=True, cwd=cwd).stdout
    assert full.startswith(report)
    return full[len(report):], full


def native_retest_refusal(data_name, folder):
    """The reader's one line for the data set in folder/data_name, as
    kelvane-report prints it when run in that folder."""
    run = subprocess.run([NATIVE, "--scores", "85,92,104,96,78,88", "--retest", "80,93,101,98,84,90",
                          "--retest-data", data_name], capture_output=True, text=True, cwd=folder)
    assert run.returncode == 2 and run.stdout == "", run
    return run.stderr.rstrip("\n")


EXAMPLE_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "retest", "example.json")
# A small data set typed into the page, key by key: three Indexes only.
TYPED_DATA = ('{"kelvane_retest_data": 1, "name": "Typed set", "citation": "Typed for a test", "sample": "30 adults", '
              '"interval": "6 months", "forms": "A, then A", "indexes": {'
              '"IM": {"m1": 101.5, "sd1": 13.9, "m2": 105.25, "sd2": 14.4, "r12": 0.71, "n": 30}, '
              '"La": {"m1": 99, "sd1": 15.1, "m2": 100.2, "sd2": 15.3, "r12": 0.62, "n": 30}, '
              '"DM": {"m1": 98.4, "sd1": 14.6, "m2": 103.9, "sd2": 15, "r12": 0.66, "n": 30}}}')

# Repeat assessments whose sections must equal kelvane-report --retest's.
# data: None, "file" (the example opened by the file picker) or "typed".
RETEST_CASES = [
    dict(reason="rci, no data set, the defaults, first occasion from the worksheet",
         first=["85", "100", "92", "104", "96", "94"], second=["80", "98", "93", "101", "84", "90"],
         method="rci", data=None, criterion=4, use_worksheet=True),
    dict(reason="regression with the example set from a file, decimals, 10%, an Index missing",
         first=["72.5", "88", "", "95", "61", "79"], second=["65", "90.25", "81", "", "55", "70"],
         method="regression", data="file", criterion=3),
    dict(reason="practice with a typed set of three Indexes, 25%",
         first=["110", "", "97", "", "120", ""], second=["98", "", "101", "", "99", ""],
         method="practice", data="typed", criterion=0),
    dict(reason="regression with a typed set, 1%",
         first=["130", "", "75", "", "88", ""], second=["128", "", "70", "", "101", ""],
         method="regression", data="typed", criterion=6),
]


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
    @staticmethod
    def start_chromium(profile, language=None):
        """A headless Chromium with its own profile; `language`: the
        browser's language."""
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--no-first-run",
                         "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--window-size=1280,900"):
            options.add_argument(argument)
        if language:
            options.add_argument(f"--lang={language}")
            options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        # Every rule of the page's policy that is broken is recorded before
        # the page's own scripts run.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.__violations = [];"
            "document.addEventListener('securitypolicyviolation',"
            " e => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));")})
        return driver

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kelvane-web-")
        cls.page = os.path.join(cls.folder, "kelvane.html")
        shutil.copyfile(PAGE, cls.page)
        cls.profile = tempfile.mkdtemp(prefix="kelvane-chromium-")
        cls.driver = cls.start_chromium(cls.profile)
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

    def field_texts(self):
        return [self.field(k).get_attribute("value") for k in range(1, 7)]

    def kept(self):
        return self.driver.execute_script("return localStorage.getItem('kelvane.scores')")

    def test_scores_are_kept_only_when_chosen_and_forgotten(self):
        self.open_page()
        self.assertFalse(self.driver.find_element(By.ID, "keep").is_selected())
        self.type_scores(["85", "", "", "", "", "92.5"])
        self.press_compute()
        self.dismiss_message()  # too few Indexes
        self.assertIsNone(self.kept())
        self.open_page(forget=False)
        self.assertEqual(self.field_texts(), [""] * 6)

        self.driver.find_element(By.ID, "keep").click()
        self.type_scores(["85", "", "", "", "", "92.5"])
        self.press_compute()
        self.dismiss_message()  # too few Indexes: the scores are kept all the same
        self.open_page(forget=False)
        self.assertTrue(self.driver.find_element(By.ID, "keep").is_selected())
        self.assertEqual(self.field_texts(), ["85", "", "", "", "", "92.5"])
        self.driver.find_element(By.ID, "forget").click()
        self.dismiss_message()
        self.open_page(forget=False)
        self.assertEqual(self.field_texts(), [""] * 6)

        # Turning the choice off forgets what was kept.
        self.type_scores(["70"])
        self.press_compute()
        self.dismiss_message()
        self.assertIsNotNone(self.kept())
        self.driver.find_element(By.ID, "keep").click()
        self.assertIsNone(self.kept())
        self.open_page(forget=False)
        self.assertFalse(self.driver.find_element(By.ID, "keep").is_selected())
        self.assertEqual(self.field_texts(), [""] * 6)

    def open_with_kept(self, text):
        """Opens the page with `text` as the kept scores, kept by choice."""
        self.open_page()
        self.driver.execute_script(
            "localStorage.setItem('kelvane.keep', '1'); localStorage.setItem('kelvane.scores', arguments[0]);", text)
        self.driver.get(self.url)
        self.wait_until_ready()

    def assert_ready_without_message(self):
        """The page is ready, no message is open, a score field has the focus."""
        self.wait_until_ready()
        WebDriverWait(self.driver, 10).until(lambda d: self.active_id().startswith("txtInput"))
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    def assert_computes_correctly(self):
        """After whatever came before, the page computes the desktop's report."""
        for k in range(1, 7):
            self.field(k).clear()
        case = CASES[0]
        self.type_scores(case["scores"])
        computes = self.press_compute()
        self.wait_for_computes(computes + 1)
        report = self.by_name("Report").get_attribute("value").split("\n")
        expected = native_report(case, None).rstrip("\n").split("\n")
        self.assertEqual(report[-len(expected):], expected)

    def test_tampered_kept_scores_are_said_once_and_forgotten(self):
        # kept text, the fields filled before the refused number, the reason
        cases = [
            ("85 abc 92", ["85", "", "", "", "", ""], "Invalid numeric input"),
            ("1e999 100 92 104 96 94", [""] * 6, "Invalid numeric input"),
            ('{"IM":85}', [""] * 6, "Invalid numeric input"),
            ("100 85.123456789 92", ["100", "", "", "", "", ""],
             "the score 85.1235 is refused: Maximum length of input is 6 characters"),
            ("9" * 100, [""] * 6, "the score 1e+64 is refused: INPUT ERROR: Enter numeric data only"),
            ("8" * 2 * 1024 * 1024, [""] * 6, "they take more than 64 KiB"),
        ]
        for kept, filled, reason in cases:
            with self.subTest(kept=kept[:40]):
                self.open_with_kept(kept)
                self.assertEqual(self.message(), f"Cannot read the kept scores: {reason}.")
                self.dismiss_message()
                self.assert_ready_without_message()
                self.assertEqual(self.field_texts(), filled)
                self.assertIsNone(self.kept())
                self.driver.get(self.url)
                self.assert_ready_without_message()
                self.assert_computes_correctly()

    def insert_text_cdp(self, text):
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def compose_cdp(self, text):
        """An input method composes `text`, then commits it."""
        self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                    {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def test_input_method_text_is_checked_as_typed(self):
        long_message = native_message(["85.0001", "", "", "", "", ""])
        # how the text comes, the text, what the field keeps, the message
        cases = [
            (self.compose_cdp, "85.0001", "85.000", long_message),
            (self.insert_text_cdp, "85.0001", "85.000", long_message),
            (self.compose_cdp, "9x", "", None),
            (self.insert_text_cdp, "9\u00e9", "", None),
            (self.compose_cdp, "8,5", "8.5", ""),
        ]
        for enter, text, kept, message in cases:
            with self.subTest(route=enter.__name__, text=text):
                self.open_page()
                field = self.field(1)
                field.click()
                enter(text)
                if message == "":
                    self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
                else:
                    shown = self.message()
                    if message is None:
                        self.assertTrue(shown.startswith("INPUT ERROR"), shown)
                    else:
                        self.assertEqual(shown, message)
                    self.dismiss_message()
                    self.assert_focus_goes_to("txtInput1")
                self.assertEqual(field.get_attribute("value"), kept)

    def test_too_long_notes_never_reach_the_engine(self):
        self.open_page()
        notes = self.by_name("User's Notes")
        # Chromium lays out text being composed character by character, so
        # the composition route gets a shorter text (still far over the limit).
        for count, enter in ((2_000_000, self.insert_text_cdp), (6_000_000, self.insert_text_cdp),
                             (10_000_000, self.insert_text_cdp), (20_000, self.compose_cdp)):
            with self.subTest(count=count, route=enter.__name__):
                notes.click()
                enter("n" * count)
                self.assertIn("The notes hold at most 250 characters", self.message())
                self.dismiss_message()
                self.assertEqual(notes.get_attribute("value"), "")
        notes.send_keys("Seen on the ward.")
        self.assertEqual(self.driver.find_element(By.ID, "notes-room").text, "17 of 250 characters")
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
        case = dict(CASES[0], notes="Seen on the ward.")
        self.type_scores(case["scores"])
        self.press_compute()
        self.wait_for_computes(1)
        notes_path = os.path.join(tempfile.mkdtemp(prefix="kelvane-notes-"), "notes.txt")
        expected = native_report(case, notes_path).rstrip("\n").split("\n")
        self.assertEqual(self.by_name("Report").get_attribute("value").split("\n"), expected)

    def test_a_failed_engine_is_said_once_and_replaced(self):
        # The page's engine fails once, at the next call after the test asks,
        # as an engine out of memory fails. The engine's factory is wrapped
        # as the engine's script defines it.
        restore = self.with_script_before_the_page("""
            let factory;
            Object.defineProperty(window, 'KelvaneEngine', { configurable: true, get: () => factory, set: (made) => {
              factory = (options) => made(options).then((engine) => {
                const ccall = engine.ccall;
                engine.ccall = (...args) => {
                  if (window.__breakEngine) {
                    window.__breakEngine = false;
                    throw new WebAssembly.RuntimeError('memory access out of bounds');
                  }
                  return ccall(...args);
                };
                return engine;
              });
            } });""")
        try:
            self.open_page()
            field = self.field(1)
            field.click()
            self.driver.execute_script("window.__breakEngine = true")
            field.send_keys("8")
            self.assertIn("Kelvane's engine stopped with an error (memory access out of bounds)", self.message())
            self.dismiss_message()
            self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"))
            self.assertEqual(field.get_attribute("value"), "")  # nothing unchecked came in
            # The fresh engine checks the fields again.
            WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(
                lambda d: d.execute_script("return document.body.dataset.engines") == "2")
            field.click()
            field.send_keys("a")
            self.assertTrue(self.message().startswith("INPUT ERROR"))
            self.dismiss_message()
            self.assert_computes_correctly()
        finally:
            restore()

    def leave_questions_on_reload(self):
        """Reloads the page and returns how many leave-page questions the
        browser asked (the driver answers them itself: leave)."""
        self.driver.get_log("performance")  # what came before
        self.driver.execute_script("setTimeout(() => location.reload(), 0)")
        WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(
            lambda d: d.execute_script("return document.body.dataset.ready && !document.body.dataset.computes"))
        asked = 0
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Page.javascriptDialogOpening" and message["params"]["type"] == "beforeunload":
                asked += 1
        return asked

    def test_leaving_with_an_unsaved_report_asks_first(self):
        self.open_page()
        self.type_scores(CASES[0]["scores"])
        self.press_compute()
        self.wait_for_computes(1)
        self.downloaded("save-report", "results.txt")
        self.assertEqual(self.leave_questions_on_reload(), 0)  # saved: nothing to lose
        self.type_scores(CASES[0]["scores"])
        self.press_compute()
        self.wait_for_computes(1)
        self.assertEqual(self.leave_questions_on_reload(), 1)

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
        self.driver.find_element(By.ID, "keep").click()
        self.driver.execute_script(
            "Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.',"
            " 'QuotaExceededError'); };")
        self.type_scores(["85", "92", "104", "96", "78", "88"])
        self.press_compute()
        self.assertIn("Cannot keep the scores in this browser: The quota has been exceeded.", self.message())
        self.assertNotIn("exceeded..", self.message())  # the reason's own full stop is not doubled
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

    def compute_three_reports(self):
        """Three Computes of different worksheets on a fresh page; returns
        the reports as the page shows them, each a list of its lines."""
        self.open_page()
        cases = [CASES[0], CASES[4], CASES[1]]
        for n, case in enumerate(cases):
            for k in range(1, 7):
                self.field(k).clear()
            self.type_scores(case["scores"])
            self.choose("criterion", case.get("criterion", 4))
            self.choose("differences", case.get("differences", 1))
            self.choose("bonferroni", case.get("bonferroni", 0))
            self.press_compute()
            self.wait_for_computes(n + 1)
        reports, current = [], []
        for line in self.by_name("Report").get_attribute("value").split("\n"):
            # Each report after the first begins with a separator line.
            if line == "-" * 103 and current:
                reports.append(current)
                current = []
            current.append(line)
        reports.append(current)
        self.assertEqual(len(reports), len(cases))
        return reports

    def test_printed_reports_each_keep_their_chart_and_page_numbers(self):
        reports = self.compute_three_reports()
        os.makedirs(OUTPUT, exist_ok=True)
        pdf = os.path.join(OUTPUT, "kelvane-web-reports.pdf")
        printed = self.driver.execute_cdp_cmd("Page.printToPDF", {"printBackground": False})
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(printed["data"]))
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
        pages = text.rstrip("\f").split("\f")
        version = subprocess.run([NATIVE, "--version"], capture_output=True, text=True, check=True).stdout.split()[-1]
        squeeze = lambda line: " ".join(line.split())
        printed_lines = []  # (page, line) in reading order
        for number, page in enumerate(pages, start=1):
            self.assertRegex(page, rf"Kelvane {re.escape(version)} \u00b7 \d{{4}}-\d{{2}}-\d{{2}} \u00b7 "
                             rf"Page {number} of {len(pages)}")
            printed_lines += [(number, squeeze(line)) for line in page.split("\n") if line.strip()]
        at = 0
        for report in reports:
            # Every line of the report whole, in order, each on one page...
            for line in filter(str.strip, report):
                while at < len(printed_lines) and printed_lines[at][1] != squeeze(line):
                    at += 1
                self.assertLess(at, len(printed_lines), f"not printed whole: {line!r}")
                at += 1
            # ...then its chart, before the next report begins.
            while at < len(printed_lines) and "Index score profile" not in printed_lines[at][1]:
                at += 1
            self.assertLess(at, len(printed_lines), "a report's chart is missing")

    def test_documents_hold_each_report_whole_with_its_chart(self):
        reports = self.compute_three_reports()
        page = self.driver.execute_script("return document.documentElement.outerHTML")
        # The HTML page: the summary of every report first, then each report
        # line for line in a monospaced block, followed by its chart.
        document = self.downloaded("save-html", "results.html").decode("utf-8")
        blocks = re.findall(r'<pre class="report" style="([^"]*)">(.*?)</pre>\s*<p><img ([^>]*)>', document, re.S)
        saved = [html.unescape(text).split("\n")[:-1] for _, text, _ in blocks]
        self.assertEqual(len(saved), len(reports))
        self.assertEqual(sum(saved, []), self.by_name("Report").get_attribute("value").split("\n"))
        reports = saved  # each as its Compute added it, the blanks before its separator included
        for style, _, image in blocks:
            self.assertIn("monospace", style)
            png = base64.b64decode(re.search(r'src="data:image/png;base64,([^"]*)"', image).group(1))
            self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(len(re.findall(r"<pre", document)), len(reports))
        summary, reports_at = document.find("<h2>Summary</h2>"), document.find("<h2>Reports</h2>")
        self.assertTrue(0 <= summary < reports_at < document.find("<pre"))
        for n in range(1, len(reports) + 1):
            self.assertIn(f"<h3>Report {n}</h3>", document[summary:reports_at])
        self.assertRegex(document[summary:reports_at], r"Index")
        # The OpenDocument text, read back through LibreOffice's PDF: every
        # line of each report, in order.
        odt = self.downloaded("save-odt", "results.odt")
        self.assertEqual(odt[:2], b"PK")
        work = tempfile.mkdtemp(prefix="kelvane-odt-")
        try:
            with open(os.path.join(work, "results.odt"), "wb") as f:
                f.write(odt)
            subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{work}/profile", "--convert-to",
                            "pdf", "--outdir", work, os.path.join(work, "results.odt")],
                           capture_output=True, check=True, timeout=300)
            os.makedirs(OUTPUT, exist_ok=True)
            shutil.copyfile(os.path.join(work, "results.pdf"), os.path.join(OUTPUT, "kelvane-web-document.pdf"))
            text = subprocess.run(["pdftotext", "-layout", os.path.join(work, "results.pdf"), "-"],
                                  capture_output=True, text=True, check=True).stdout
            images = subprocess.run(["pdfimages", "-list", os.path.join(work, "results.pdf")],
                                    capture_output=True, text=True, check=True).stdout
        finally:
            shutil.rmtree(work, ignore_errors=True)
        squeeze = lambda line: re.sub(r"/ ", "/", " ".join(line.split()))
        printed = [squeeze(line) for line in text.split("\n") if line.strip()]
        # The reports stand after the summaries: from the first one's opening line on.
        at = printed.index(squeeze(next(filter(str.strip, reports[0]))))
        for report in reports:
            for line in filter(str.strip, report):
                while at < len(printed) and printed[at] != squeeze(line):
                    at += 1
                self.assertLess(at, len(printed), f"not in the document: {line!r}")
                at += 1
        self.assertEqual(len([row for row in images.split("\n")[2:] if row.split()[2:3] == ["image"]]), len(reports))
        # Saving a document leaves the page as it was, its reports saved.
        self.assertEqual(self.driver.execute_script("return document.documentElement.outerHTML"), page)
        self.assertEqual(self.leave_questions_on_reload(), 0)

    def test_html_document_is_kelvane_reports_but_for_the_chart_picture(self):
        """The page's document equals kelvane-report --format html's for the
        same worksheet, summary and report; only the chart's picture, drawn
        by the browser instead of Qt, differs."""
        self.open_page()
        case = CASES[0]
        self.type_scores(case["scores"])
        self.press_compute()
        self.wait_for_computes(1)
        without_picture = lambda document: re.sub(r"<p><img [^>]*></p>", "<p><img></p>", document)
        saved = without_picture(self.downloaded("save-html", "results.html").decode("utf-8"))
        native = without_picture(native_report(case, None, "--format", "html"))
        self.assertIn("<p><img></p>", native)
        if EXACT:
            self.assertEqual(saved.split("\n"), native.split("\n"))
        else:
            # Figures at a printed tie may differ; the document's shape may not.
            self.assertEqual(re.findall(r"<h[1-3]>.*?</h[1-3]>", saved), re.findall(r"<h[1-3]>.*?</h[1-3]>", native))

    def test_a_german_browser_gives_the_decimal_comma_report(self):
        profile = tempfile.mkdtemp(prefix="kelvane-chromium-de-")
        driver = self.start_chromium(profile, "de-DE")
        try:
            self.assertEqual(driver.execute_script("return navigator.language"), "de-DE")
            driver.get(self.url)
            WebDriverWait(driver, COMPUTE_TIMEOUT).until(lambda d: d.execute_script("return document.body.dataset.ready"))
            case = CASES[2]
            for k, text in enumerate(case["scores"], start=1):
                if text:
                    driver.find_element(By.ID, f"txtInput{k}").send_keys(text)
            driver.find_element(By.CSS_SELECTOR, f"input[name=criterion][value=\"{case['criterion']}\"]").click()
            driver.find_element(By.ID, "compute").click()
            WebDriverWait(driver, COMPUTE_TIMEOUT).until(lambda d: d.execute_script("return document.body.dataset.computes"))
            report = driver.find_element(By.ID, "report").get_attribute("value")
            expected = native_report(case, None, "--decimal-comma")
            self.assertIn(",", expected)
            if EXACT:
                self.assertEqual(report.split("\n"), expected.rstrip("\n").split("\n"))
            # The repeat assessment's section takes the comma too.
            retest = RETEST_CASES[1]
            driver.find_element(By.ID, "use-worksheet").click()
            for k, text in enumerate(retest["second"], start=1):
                if text:
                    driver.find_element(By.ID, f"txtSecond{k}").send_keys(text)
            driver.execute_script("document.getElementById('repeat-criterion').value = arguments[0]", str(case["criterion"]))
            driver.find_element(By.ID, "repeat-compute").click()
            WebDriverWait(driver, COMPUTE_TIMEOUT).until(
                lambda d: d.execute_script("return document.body.dataset.repeatComputes") == "1")
            section, _ = native_retest(case["scores"], retest["second"], "rci", None, case["criterion"],
                                       extra=["--decimal-comma"])
            self.assertIn(",", section)
            added = driver.find_element(By.ID, "report").get_attribute("value")[len(report) + 1:]
            self.assertEqual(added.split("\n"), section.rstrip("\n").split("\n"))
        finally:
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)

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

    # --- the repeat assessment ---

    def repeat_field(self, occasion, k):
        return self.driver.find_element(By.ID, f"txt{['First', 'Second'][occasion]}{k}")

    def repeat_texts(self):
        return [[self.repeat_field(o, k).get_attribute("value") for k in range(1, 7)] for o in (0, 1)]

    def type_repeat(self, occasion, scores):
        for k, text in enumerate(scores, start=1):
            if text:
                self.repeat_field(occasion, k).send_keys(text)

    def choose_option(self, select_id, value):
        """Chooses by keys, as a keyboard user does: the select has the
        focus and the arrow keys move through its options."""
        select = self.driver.find_element(By.ID, select_id)
        values = [o.get_attribute("value") for o in select.find_elements(By.TAG_NAME, "option")]
        at = values.index(select.get_attribute("value"))
        target = values.index(value)
        self.driver.execute_script("arguments[0].focus()", select)
        key = Keys.ARROW_DOWN if target > at else Keys.ARROW_UP
        for _ in range(abs(target - at)):
            self.driver.switch_to.active_element.send_keys(key)
        self.assertEqual(select.get_attribute("value"), value)

    def typed_data_set(self, text):
        """Types `text` into the data set box, in pieces of keys, and reads it."""
        box = self.driver.find_element(By.ID, "data-set-text")
        box.clear()
        for at in range(0, len(text), 200):
            box.send_keys(text[at:at + 200])
        self.driver.find_element(By.ID, "data-set-read").click()

    def opened_data_set(self, path):
        self.driver.find_element(By.ID, "data-set-file").send_keys(os.path.abspath(path))

    def data_set_name(self):
        return self.driver.find_element(By.ID, "data-set-name").text

    def press_compute_change(self):
        done = int(self.driver.execute_script("return document.body.dataset.repeatComputes || '0'"))
        self.driver.find_element(By.ID, "repeat-compute").click()
        return done

    def wait_for_changes(self, count):
        WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(
            lambda d: d.execute_script("return document.body.dataset.repeatComputes") == str(count)
            or d.find_elements(By.CSS_SELECTOR, "dialog[open]"))
        if self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]"):
            self.fail("the page said: " + self.driver.execute_script(
                "return document.getElementById('message-text').textContent"))

    def enter_repeat_case(self, case):
        """Types both occasions, chooses the method and criterion and reads
        the case's data set; returns the folder and name kelvane-report is
        given the same data set by."""
        if case.get("use_worksheet"):
            self.type_scores(case["first"])
            self.driver.find_element(By.ID, "use-worksheet").click()
            self.assertEqual(self.repeat_texts()[0], case["first"])
        else:
            self.type_repeat(0, case["first"])
        self.type_repeat(1, case["second"])
        self.choose_option("repeat-method", case["method"])
        self.choose_option("repeat-criterion", str(case["criterion"]))
        folder = tempfile.mkdtemp(prefix="kelvane-retest-")
        if case["data"] == "file":
            name = "example.json"
            shutil.copyfile(EXAMPLE_DATA, os.path.join(folder, name))
            self.opened_data_set(os.path.join(folder, name))
        elif case["data"] == "typed":
            name = "typed into the page"
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(TYPED_DATA)
            self.typed_data_set(TYPED_DATA)
        else:
            return folder, None
        WebDriverWait(self.driver, 30).until(lambda d: not self.data_set_name().startswith("None"))
        return folder, name

    def test_repeat_assessment_equals_kelvane_report(self):
        for case in RETEST_CASES:
            with self.subTest(case["reason"]):
                self.open_page()
                folder, name = self.enter_repeat_case(case)
                self.press_compute_change()
                self.wait_for_changes(1)
                section, _ = native_retest(case["first"], case["second"], case["method"], name, case["criterion"],
                                           cwd=folder)
                report = self.by_name("Report").get_attribute("value")
                self.assertEqual(report.split("\n"), section.rstrip("\n").split("\n"))
                if case["data"]:
                    # The section wraps a long name under its first line.
                    self.assertIn(" ".join(self.data_set_name().split()), " ".join(section.split()))
        self.assert_no_violations()

    def test_repeat_assessment_after_a_compute_is_kelvane_reports_whole_output(self):
        """The worksheet's Compute, then the repeat assessment: the results
        hold kelvane-report --retest's output whole, and the section is
        printed with the report before it."""
        case = RETEST_CASES[1]
        self.open_page()
        self.type_scores(case["first"])
        self.choose("criterion", case["criterion"])
        self.press_compute()
        self.wait_for_computes(1)
        folder, name = self.enter_repeat_case(case)
        self.press_compute_change()
        self.wait_for_changes(1)
        _, full = native_retest(case["first"], case["second"], case["method"], name, case["criterion"], cwd=folder)
        self.assertEqual(self.by_name("Report").get_attribute("value").split("\n"), full.rstrip("\n").split("\n"))
        printed = self.driver.execute_script("return document.querySelector('#print-area pre').textContent")
        self.assertEqual(printed, self.by_name("Report").get_attribute("value"))

    def test_refused_data_set_gives_the_readers_line_and_appends_nothing(self):
        folder = tempfile.mkdtemp(prefix="kelvane-retest-bad-")
        good = json.loads(TYPED_DATA)
        negative_sd = json.loads(TYPED_DATA)
        negative_sd["indexes"]["La"]["sd1"] = -2
        cases = [  # reason, text, how it comes in
            ("not JSON", "{\"kelvane_retest_data\": 1,", "typed"),
            ("an unknown key", json.dumps(dict(good, colour="red")), "typed"),
            ("an SD below zero", json.dumps(negative_sd), "file"),
            ("a file over 64 KiB", json.dumps(dict(good, sample="x" * 500)) + " " * 70000, "file"),
        ]
        for reason, text, how in cases:
            with self.subTest(reason):
                self.open_page()
                self.type_repeat(0, ["85", "92", "104", "96", "78", "88"])
                self.type_repeat(1, ["80", "93", "101", "98", "84", "90"])
                self.choose_option("repeat-method", "regression")
                name = "typed into the page" if how == "typed" else "bad.json"
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(text)
                if how == "typed":
                    # Typed whole by script: long text typed key by key takes minutes.
                    if len(text) > 2000:
                        self.driver.execute_script("document.getElementById('data-set-text').value = arguments[0]", text)
                        self.driver.find_element(By.ID, "data-set-read").click()
                    else:
                        self.typed_data_set(text)
                else:
                    self.opened_data_set(os.path.join(folder, name))
                self.assertEqual(self.message(), native_retest_refusal(name, folder))
                self.dismiss_message()
                self.assertTrue(self.data_set_name().startswith("None"))
                # Regression without a data set is refused with the engine's
                # message, and the results stay empty.
                self.press_compute_change()
                self.assertTrue(self.message())
                self.dismiss_message()
                self.assertEqual(self.by_name("Report").get_attribute("value"), "")

    def test_kept_repeat_assessment_survives_a_reload_and_tampering_is_forgotten(self):
        case = RETEST_CASES[2]
        self.open_page()
        self.driver.find_element(By.ID, "keep").click()
        folder, name = self.enter_repeat_case(case)
        self.press_compute_change()
        self.wait_for_changes(1)
        self.open_page(forget=False)
        self.assertEqual(self.repeat_texts(), [case["first"], case["second"]])
        self.assertEqual(self.data_set_name(), "Typed set")
        self.choose_option("repeat-method", case["method"])
        self.choose_option("repeat-criterion", str(case["criterion"]))
        self.press_compute_change()
        self.wait_for_changes(1)
        section, _ = native_retest(case["first"], case["second"], case["method"], name, case["criterion"], cwd=folder)
        self.assertEqual(self.by_name("Report").get_attribute("value").split("\n"), section.rstrip("\n").split("\n"))

        # kept scores, kept data set, the messages they give
        tampered = [
            ("85 abc\n80", TYPED_DATA, ["Cannot read the kept repeat assessment scores: Invalid numeric input."]),
            ("85 92\n80 85.123456789", TYPED_DATA, ["Cannot read the kept repeat assessment scores: the score "
                                                    "85.1235 is refused: Maximum length of input is 6 characters."]),
            ("85\n80", "{\"kelvane_retest_data\": 2}", ["Cannot read the kept retest data set: "
                                                     + native_retest_refusal("typed into the page", self.write_data(
                                                         folder, "{\"kelvane_retest_data\": 2}")) + "."]),
            ("9" * 70000, "x" * 70000, ["Cannot read the kept repeat assessment scores: they take more than 64 KiB.",
                                        "Cannot read the kept retest data set: Retest data typed into the page: "
                                        "cannot be read: it is larger than 64 KiB."]),
        ]
        for scores, data, messages in tampered:
            with self.subTest(scores=scores[:20], data=data[:20]):
                self.open_page()
                self.driver.execute_script(
                    "localStorage.setItem('kelvane.keep', '1'); localStorage.setItem('kelvane.repeat.scores', arguments[0]);"
                    "localStorage.setItem('kelvane.repeat.data', arguments[1]);"
                    "localStorage.setItem('kelvane.repeat.dataName', 'typed into the page');", scores, data)
                self.driver.get(self.url)
                # One message after another, each in the dialog in turn.
                shown = []
                for _ in messages:
                    WebDriverWait(self.driver, COMPUTE_TIMEOUT).until(
                        lambda d: d.find_elements(By.CSS_SELECTOR, "dialog[open]") and self.message() not in shown[-1:])
                    shown.append(self.message())
                    self.driver.switch_to.active_element.send_keys(Keys.ENTER)
                self.assertEqual(shown, messages)
                self.assert_ready_without_message()
                # What could be read is back; what could not is forgotten.
                self.driver.get(self.url)
                self.assert_ready_without_message()
        # After all that the page still computes the change as kelvane-report does.
        self.open_page()
        first, second = RETEST_CASES[0]["first"], RETEST_CASES[0]["second"]
        self.type_repeat(0, first)
        self.type_repeat(1, second)
        self.press_compute_change()
        self.wait_for_changes(1)
        section, _ = native_retest(first, second, "rci", None, 4)
        self.assertEqual(self.by_name("Report").get_attribute("value").split("\n"), section.rstrip("\n").split("\n"))

    def test_section_before_any_report_stands_alone_in_print_and_documents(self):
        """A repeat assessment before the first Compute is printed and saved
        by itself, without a chart, as on the desktop; the report after it
        keeps its own chart."""
        self.open_page()
        case = RETEST_CASES[0]
        self.type_repeat(0, case["first"])
        self.type_repeat(1, case["second"])
        self.press_compute_change()
        self.wait_for_changes(1)
        self.type_scores(CASES[0]["scores"])
        self.press_compute()
        self.wait_for_computes(1)
        section, _ = native_retest(case["first"], case["second"], "rci", None, 4)
        report = self.by_name("Report").get_attribute("value")
        printed = self.driver.execute_script(
            "return [...document.querySelectorAll('#print-area .print-report')]"
            ".map(page => [page.querySelector('pre').textContent, page.querySelectorAll('svg').length])")
        self.assertEqual(printed[0], [section.rstrip("\n"), 0])
        self.assertEqual(printed[1][1], 1)
        self.assertEqual(printed[0][0] + "\n" + printed[1][0], report)
        document = self.downloaded("save-html", "results.html").decode("utf-8")
        blocks = [html.unescape(text) for text in re.findall(r'<pre class="report"[^>]*>(.*?)</pre>', document, re.S)]
        self.assertEqual(len(blocks), 2)
        self.assertEqual("".join(blocks).rstrip("\n").split("\n"), report.split("\n"))
        self.assertEqual(len(re.findall(r"<img ", document)), 1)

    def test_repeat_assessment_that_cannot_be_kept_is_a_warning_and_the_section_comes(self):
        self.open_page()
        self.driver.find_element(By.ID, "keep").click()
        self.driver.execute_script(
            "Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.',"
            " 'QuotaExceededError'); };")
        case = RETEST_CASES[0]
        self.type_repeat(0, case["first"])
        self.type_repeat(1, case["second"])
        self.press_compute_change()
        self.assertEqual(self.message(), "Cannot keep the scores in this browser: The quota has been exceeded.\n\n"
                         "The repeat assessment's scores could not be kept for the next start; the report is shown "
                         "all the same.")
        self.dismiss_message()
        self.wait_for_changes(1)
        section, _ = native_retest(case["first"], case["second"], "rci", None, 4)
        self.assertEqual(self.by_name("Report").get_attribute("value").split("\n"), section.rstrip("\n").split("\n"))

    @staticmethod
    def write_data(folder, text):
        with open(os.path.join(folder, "typed into the page"), "w", encoding="utf-8") as f:
            f.write(text)
        return folder

    def test_repeat_assessment_refused_score_names_its_occasion_and_takes_the_focus(self):
        self.open_page()
        self.type_repeat(0, ["85", "92", "104", "96", "78", "88"])
        self.type_repeat(1, ["80", "300", "101", "98", "84", "90"])
        self.press_compute_change()
        run = subprocess.run([NATIVE, "--scores", "85,92,104,96,78,88", "--retest", "80,300,101,98,84,90"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(self.message(), run.stderr.rstrip("\n"))
        self.dismiss_message()
        self.assert_focus_goes_to("txtSecond2")
        self.assertEqual(self.by_name("Report").get_attribute("value"), "")
        # The occasion's fields take keys as the worksheet's do.
        field = self.repeat_field(1, 3)
        field.click()
        field.send_keys("x")
        self.assertTrue(self.message().startswith("INPUT ERROR"))
        self.dismiss_message()
        self.assertEqual(field.get_attribute("value"), "101")
        # Tab goes down the first occasion, then the second, as on the desktop.
        self.repeat_field(0, 6).click()
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(self.active_id(), "txtSecond1")

    def test_repeat_assessment_at_phone_width_and_screenshots(self):
        os.makedirs(OUTPUT, exist_ok=True)
        case = RETEST_CASES[1]
        for name, width, height, mobile in (("desktop", 1280, 900, False), ("phone", 390, 844, True)):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
            try:
                self.open_page()
                self.enter_repeat_case(case)
                self.press_compute_change()
                self.wait_for_changes(1)
                scroll = self.driver.execute_script("return document.documentElement.scrollWidth")
                self.assertLessEqual(scroll, width, f"{name}: the page scrolls sideways")
                # The Indexes' captions break between words or after a slash,
                # never inside a word: every word lies on one line.
                cut = self.driver.execute_script("""
                    const cut = [];
                    for (const label of document.querySelectorAll('#occasions label')) {
                      for (const node of label.childNodes) {
                        if (node.nodeType !== Node.TEXT_NODE) continue;
                        for (const word of node.data.matchAll(/\\S+/g)) {
                          const range = document.createRange();
                          range.setStart(node, word.index);
                          range.setEnd(node, word.index + word[0].length);
                          if (range.getClientRects().length > 1) cut.push(word[0]);
                        }
                      }
                    }
                    return cut;""")
                self.assertEqual(cut, [], f"{name}: captions cut inside a word")
                self.driver.execute_script("window.scrollTo(0, 0)")
                full = self.driver.execute_script("return document.documentElement.scrollHeight")
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": full, "deviceScaleFactor": 1, "mobile": mobile})
                shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
                with open(os.path.join(OUTPUT, f"kelvane-web-repeat-{name}.png"), "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
            finally:
                self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


if __name__ == "__main__":
    # Arguments after the three above go to unittest (-k PATTERN, for one).
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
