# kelvane_build_date(var): the build's day as yyyy-mm-dd in UTC. CMake takes
# the time from SOURCE_DATE_EPOCH when the environment sets it, so that a
# rebuild of the same source gives the same program.
function(kelvane_build_date var)
  string(TIMESTAMP date "%Y-%m-%d" UTC)
  set(${var} ${date} PARENT_SCOPE)
endfunction()
