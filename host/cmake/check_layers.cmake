# Fails when a source includes a layer it may not: core includes only core,
# platform includes core (and itself), web includes both. main.cpp, the
# composition root, may include anything.
#   cmake -DSOURCE_DIR=<host/src> -P check_layers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "give -DSOURCE_DIR=<host/src>")
endif()

set(allowed_core core)
set(allowed_platform core platform)
set(allowed_web core platform web)

set(problems "")
foreach(layer core platform web)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.cpp" "${SOURCE_DIR}/${layer}/*.h")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]*" top "${included}")
      if(NOT included MATCHES "/")
        set(top "")
      endif()
      list(FIND allowed_${layer} "${top}" at)
      if(at EQUAL -1)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND problems "\n  ${shown} includes \"${included}\" (${layer} may include: ${allowed_${layer}})")
      endif()
    endforeach()
  endforeach()
endforeach()

# core needs neither a window nor a web view.
file(GLOB_RECURSE files "${SOURCE_DIR}/core/*.cpp" "${SOURCE_DIR}/core/*.h")
foreach(file ${files})
  file(STRINGS "${file}" includes
       REGEX "^[ \t]*#[ \t]*include[ \t]*<(QtWidgets|QtWebEngine|QWebEngine|QWidget|QApplication|QMainWindow|QDialog|QFileDialog|QSystemTrayIcon|QMenu)")
  foreach(line ${includes})
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    string(APPEND problems "\n  ${shown}: ${line} (core uses no widget or web-view header)")
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "layer rule broken:${problems}")
endif()
