# A Windows add-in DLL carries its version resource: the description and the version that
# mev_add_addin was given (the project's version by default), as Windows shows them in the
# file's properties. Arguments: DLL, DESCRIPTION, VERSION.
string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" version "${VERSION}")
string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" description "${DESCRIPTION}")
# The names, and the strings that may follow them: a wrong value shows as a missing one.
file(STRINGS ${DLL} lines ENCODING UTF-16LE
     REGEX "^(FileVersion|ProductVersion|FileDescription|${version}|${description})$")
foreach(pair "FileDescription;${DESCRIPTION}" "FileVersion;${VERSION}"
             "ProductVersion;${VERSION}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  list(FIND lines ${name} at)
  if(at LESS 0)
    message(FATAL_ERROR "${DLL} has no ${name}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET lines ${at} found)
  if(NOT found STREQUAL value)
    message(FATAL_ERROR "${DLL}: ${name} is '${found}', expected '${value}'")
  endif()
endforeach()
