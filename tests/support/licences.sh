# The libraries whose licence would bind a program that loads them more than the zlib licence
# does (GPL without a linking exception, Sleepycat): none may be among a shipped program's
# dynamic libraries. Sourced, not run.
copyleft_libraries='lib(readline|db-[0-9.]+|fftw3[a-z_]*|mad|faad|a52|xvidcore|x264|x265|postproc|gpm|imagequant)\.so'

# Succeeds when the program FILE loads none of them; otherwise names those it loads.
loads_no_copyleft_library() {  # loads_no_copyleft_library FILE
  local found
  found=$(ldd "$1" 2>/dev/null | awk '{print $1}' | grep -E "^$copyleft_libraries" | tr '\n' ' ')
  [ -z "$found" ] && return 0
  echo "  $(basename "$1") loads $found"
  return 1
}
