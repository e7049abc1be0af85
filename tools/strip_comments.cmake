# Writes the plain number file of a commented table source:
#   cmake -DIN=source.txt -DOUT=DBFV4.OVL -P strip_comments.cmake
# "#" starts a comment to the end of the line; blank lines are dropped; the
# numbers keep their lines.
file(STRINGS "${IN}" lines)
set(out "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "")
    string(APPEND out "${line}\n")
  endif()
endforeach()
file(WRITE "${OUT}.tmp" "${out}")
file(RENAME "${OUT}.tmp" "${OUT}")
