# Writes the README as the package installs it, beside the documents in
# /usr/share/doc/kelvane: a link into the source's docs/ folder points to the
# same document installed beside it, and a note at the top says that the
# folders and scripts it names belong to the source, not to the package.
# Usage: cmake -DSOURCE=README.md -DOUTPUT=installed/README.md -P installed-readme.cmake
file(READ ${SOURCE} text)
string(REPLACE "](docs/" "](" text "${text}")
string(FIND "${text}" "\n" title_end)
string(SUBSTRING "${text}" 0 ${title_end} title)
math(EXPR body_start "${title_end} + 1")
string(SUBSTRING "${text}" ${body_start} -1 body)
set(note "\n> This is the README of Kelvane's source code, installed with the package. The documents it\n> links to are installed beside it, in /usr/share/doc/kelvane; the folders and scripts it names\n> (scripts/, build/, the source folders) are in the source code, not in the package.\n")
file(WRITE ${OUTPUT}.tmp "${title}\n${note}${body}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
