#!/usr/bin/env python3
"""The documents of kelvane-report --format odt|html read back as a person's
programs read them: LibreOffice converts the ODT to PDF, Chromium prints the
HTML page to PDF, and pdftotext, pdffonts and pdfimages read the PDFs.

For three reports of one session (--repeat 3) it checks that every line of
every report stands in the document in order, that a monospaced font is
used, that each report is followed by its chart (a picture after its last
line and before the next report), and that the summary names each Index's
score, percentile rank (computed here from the normal distribution) and
descriptor at the edges of every band, decimals included.

Usage: document_readback.py KELVANE_REPORT WORK_DIR
"""
import math
import os
import re
import shutil
import subprocess
import sys

REPORT, WORK = sys.argv[1], sys.argv[2]
SEPARATOR = "-" * 103
INDEXES = ["Immediate Memory Index", "Visuospatial/Constructional Index", "Language Index",
           "Attention Index", "Delayed Memory Index", "Total Scale Index"]
failures = []
checked = 0


def check(condition, message):
    global checked
    checked += 1
    if not condition:
        failures.append(message)
    return condition


def run(arguments, **options):
    return subprocess.run(arguments, check=True, capture_output=True, **options)


def normalized(text):
    """Blanks as a PDF's text gives them back: runs of white space as one
    blank, none after a slash where a line may have been broken."""
    return re.sub(r"/ ", "/", " ".join(text.split()))


def descriptor(shown):
    """The uniform labelling system's band of a whole score."""
    for lowest, words in ((130, "exceptionally high"), (120, "above average"), (110, "high average"),
                          (90, "average"), (80, "low average"), (70, "below average")):
        if shown >= lowest:
            return words
    return "exceptionally low"


def half_away(value, decimals):
    """value rounded half away from zero at the decimals shown."""
    scale = 10 ** decimals
    return math.floor(abs(value) * scale + 0.5) / scale * (1 if value >= 0 else -1)


def expected_index_sentences(scores):
    sentences = []
    for name, text in zip(INDEXES, scores):
        score = float(text)
        rank = 100 * 0.5 * math.erfc(-((score - 100) / 15) / math.sqrt(2))
        shown = int(half_away(score, 0))
        sentences.append(f"{name}: score {shown} (percentile rank {half_away(rank, 1):.1f}), "
                         f"{descriptor(shown)}.")
    return sentences


def reports_of(text):
    """The text report cut into its reports at the separators."""
    reports, current = [], []
    for line in text.split("\n")[:-1]:
        if line == SEPARATOR:
            reports.append(current)
            current = []
        current.append(line)
    reports.append(current)
    return reports


def pdf_of(document, kind):
    out = os.path.join(WORK, kind)
    os.makedirs(out, exist_ok=True)
    if kind == "odt":
        run(["soffice", "--headless", f"-env:UserInstallation=file://{WORK}/lo-profile", "--convert-to", "pdf",
             "--outdir", out, document], timeout=300)
    else:
        run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", f"--user-data-dir={WORK}/chromium",
             "--no-pdf-header-footer", f"--print-to-pdf={out}/session.pdf", "file://" + document], timeout=300)
    return os.path.join(out, "session.pdf")


def check_document(kind, scores, arguments):
    label = f"{kind} {','.join(scores)}"
    base = [REPORT, "--scores", ",".join(scores), *arguments]
    reports = reports_of(run(base).stdout.decode())
    document = os.path.join(WORK, f"session.{kind}")
    run(base + ["--format", kind, "--output", document])
    pdf = pdf_of(document, kind)

    pages = run(["pdftotext", "-layout", pdf, "-"]).stdout.decode().split("\f")
    lines = [(page, normalized(line)) for page, text in enumerate(pages, 1) for line in text.split("\n")]
    lines = [(page, line) for page, line in lines if line]
    images = [int(row.split()[0]) for row in run(["pdfimages", "-list", pdf]).stdout.decode().split("\n")[2:]
              if row.split()[2:3] == ["image"]]
    check(len(images) == len(reports), f"{label}: {len(images)} charts for {len(reports)} reports")

    # The reports stand after the summaries: find each report's lines in
    # order, from its first line on.
    opening = next(filter(None, map(normalized, reports[0])))
    at = next((k for k, (_, line) in enumerate(lines) if line == opening), len(lines))
    spans = []
    for number, report in enumerate(reports, 1):
        first_page = None
        for expected in filter(None, map(normalized, report)):
            while at < len(lines) and lines[at][1] != expected:
                at += 1
            if not check(at < len(lines), f"{label}: report {number}'s line not found in order: {expected!r}"):
                return
            first_page = first_page or lines[at][0]
            last_page = lines[at][0]
            at += 1
        spans.append((first_page, last_page))
    for number, (first, last) in enumerate(spans):
        next_first = spans[number + 1][0] if number + 1 < len(spans) else math.inf
        check(number < len(images) and last <= images[number] <= next_first,
              f"{label}: report {number + 1} (pages {first}-{last}) is not followed by its chart "
              f"(charts on pages {images})")

    fonts = run(["pdffonts", pdf]).stdout.decode()
    check(re.search(r"(Mono|Courier)", fonts), f"{label}: no monospaced font in the PDF:\n{fonts}")

    summary = normalized(" ".join(line for _, line in lines))
    for sentence in expected_index_sentences(scores):
        check(summary.count(normalized(sentence)) == len(reports),
              f"{label}: the summary does not say, once per report: {sentence}")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    # The lower edges of the bands, the upper ones, and decimals either side
    # of a band's edge as the report rounds them.
    for kind in ("odt", "html"):
        check_document(kind, ["69", "70", "79", "80", "89", "90"], ["--repeat", "3", "--differences", "pairwise"])
        check_document(kind, ["109", "110", "119", "120", "129", "130"], ["--repeat", "3", "--bonferroni"])
        check_document(kind, ["69.49", "69.5", "79.5", "89.5", "109.5", "129.5"], ["--repeat", "3"])
    with open(os.path.join(WORK, "session.odt"), "rb") as odt:
        data = odt.read()
    check(b'style:font-name="Courier New"' in data and b'style:font-pitch="fixed"' in data,
          "the ODT's report paragraphs are not in a fixed-pitch font")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{checked - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
