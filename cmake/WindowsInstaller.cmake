# The Windows build's installer (CPack's NSIS generator): both programs with
# the Qt libraries and plugins they load, SQLite, the sheet libraries, the
# MinGW runtime, Qt's Chinese translations and a Start-menu entry.
# Uninstalling removes what was installed; the clerk's data folder under
# %APPDATA% stays.

# The icon of the program and of its Start-menu entry.
target_sources(ravarivo PRIVATE ${PROJECT_SOURCE_DIR}/resources/ravarivo.rc)

get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
get_filename_component(qt_prefix "${qt_bin}" DIRECTORY)
foreach(module Core Gui Widgets PrintSupport Sql)
  install(FILES "${qt_bin}/Qt6${module}.dll" DESTINATION bin)
endforeach()
# The painting batch tool draws offscreen.
foreach(plugin platforms/qwindows platforms/qoffscreen sqldrivers/qsqlite styles/qwindowsvistastyle)
  get_filename_component(kind "${plugin}" DIRECTORY)
  install(FILES "${qt_prefix}/plugins/${plugin}.dll" DESTINATION plugins/${kind})
endforeach()
# Qt 6 prints on Windows without a plugin; a build that has one ships it.
file(GLOB printsupport_plugins "${qt_prefix}/plugins/printsupport/*.dll")
if(printsupport_plugins)
  install(FILES ${printsupport_plugins} DESTINATION plugins/printsupport)
endif()

# The one SQLite library Qt's driver and the programs share.
get_filename_component(sqlite_lib_dir "${SQLite3_LIBRARY}" DIRECTORY)
install(FILES "${sqlite_lib_dir}/../bin/sqlite3.dll" DESTINATION bin)

# The sheets' libraries (libzip, libxlsxwriter and the zlib they share), from
# the folder beside the one pkg-config linked them from.
find_package(PkgConfig REQUIRED)
set(sheet_dlls)
foreach(module libzip xlsxwriter)
  pkg_get_variable(module_libdir ${module} libdir)
  file(GLOB module_dlls "${module_libdir}/../bin/*.dll")
  list(APPEND sheet_dlls ${module_dlls})
endforeach()
list(REMOVE_DUPLICATES sheet_dlls)
install(FILES ${sheet_dlls} DESTINATION bin)

foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}")
    find_file(runtime_path ${runtime} PATHS /usr/${CMAKE_CXX_LIBRARY_ARCHITECTURE} /usr/x86_64-w64-mingw32/lib
              NO_CACHE REQUIRED)
  endif()
  install(FILES "${runtime_path}" DESTINATION bin)
endforeach()

# Qt finds its plugins and translations from the programs' folder.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" "[Paths]\r\nPrefix=..\r\n")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" DESTINATION bin)
set(RAVARIVO_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Qt's .qm files (the same on every platform)")
install(FILES "${RAVARIVO_QT_TRANSLATIONS}/qt_zh_TW.qm" "${RAVARIVO_QT_TRANSLATIONS}/qtbase_zh_TW.qm"
        DESTINATION translations)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGING_INSTALL_PREFIX "")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ravarivo)
set(CPACK_PACKAGE_FILE_NAME "ravarivo-${PROJECT_VERSION}-win64")
set(CPACK_NSIS_PACKAGE_NAME "薪資轉帳登錄系統")
set(CPACK_NSIS_DISPLAY_NAME "薪資轉帳登錄系統")
set(CPACK_PACKAGE_EXECUTABLES ravarivo "薪資轉帳登錄系統")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/ravarivo.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/ravarivo.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\ravarivo.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit Unicode installer, like the programs it installs (and the Chinese
# names of the Start menu and the uninstaller's entry), which NSIS makes only
# when told so first: CPack's own template with that line at its top.
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in" nsis_template)
string(REPLACE "; CPack install script" "Target amd64-unicode\n; CPack install script" nsis_template "${nsis_template}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in" "${nsis_template}")
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_BINARY_DIR}/nsis")
