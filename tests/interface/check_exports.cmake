# Fails unless the shared library defines exactly the thirteen exported names.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t][TtDdBbRrVvWwi] [^\n]+" rows "${listing}")
set(names)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^[ \t][A-Za-z] " "" name "${row}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected QuvaxCreateEmptyRef QuvaxCreateRef QuvaxCreateRefEx QuvaxGetCameraZTA QuvaxGetPropertyData
    QuvaxGetPropertyDesc QuvaxGetPropertySize QuvaxInitialize QuvaxReflectProperty QuvaxRelease QuvaxRetain
    QuvaxSetPropertyData QuvaxTerminate)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exported: ${names}\nexpected: ${expected}")
endif()
message(STATUS "exactly the 13 exports")
