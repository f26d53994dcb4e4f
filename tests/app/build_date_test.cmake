# The build's day follows SOURCE_DATE_EPOCH, so that a rebuild of the same
# source shows the same "built" date in the worksheet's description.
# Run with cmake -DSOURCE_DIR=... -P.
include(${SOURCE_DIR}/cmake/BuildDate.cmake)
# 2026-12-20 12:00:00 UTC, and the last second of a day, which must not roll
# over into the next in any time zone of the machine.
foreach(case "1797768000=2026-12-20" "1797811199=2026-12-20" "0=1970-01-01")
  string(REPLACE "=" ";" parts "${case}")
  list(GET parts 0 epoch)
  list(GET parts 1 expected)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  kelvane_build_date(day)
  if(NOT day STREQUAL expected)
    message(FATAL_ERROR "SOURCE_DATE_EPOCH=${epoch} gave ${day}, not ${expected}")
  endif()
endforeach()
