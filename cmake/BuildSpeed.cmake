# Build speed: a compiler cache shared by every checkout on this machine, a fast linker, and
# debug information kept out of the links.

# The cache lives outside the checkout (ccache's own folder, bounded). Paths under the checkout
# are hashed relative to it and the working folder is left out, so a clean checkout elsewhere
# (what CI builds) reuses what another one compiled.
find_program(DOVANE_CCACHE ccache)
# The settings go in through env, which starts in a tenth of the time `cmake -E env` takes, once
# per compile.
find_program(DOVANE_ENV env)
if(NOT DOVANE_ENV)
  set(DOVANE_ENV ${CMAKE_COMMAND} -E env)
endif()
if(DOVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(dovane_launcher ${DOVANE_ENV}
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=8G
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${DOVANE_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${dovane_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${dovane_launcher})
endif()

# mold, else lld, else the compiler's default linker. Each link runs on one thread: the build
# runs many links at once, and a threaded link took two to three times the processor time to
# save a fraction of a second.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX -fuse-ld=${linker} DOVANE_LINKER_${linker})
  if(DOVANE_LINKER_${linker})
    add_link_options(-fuse-ld=${linker} LINKER:--threads=1)
    break()
  endif()
endforeach()

# Every function and datum in a section of its own, so that a program linked by dovane_lean_link
# keeps only the code it calls, and only the libraries that code needs.
add_compile_options(-ffunction-sections -fdata-sections)

# dovane_lean_link(TARGET): links TARGET without unused code and without the shared libraries
# only unused code would need (a program started very often then maps fewer libraries). lld
# drops such libraries after collecting the unused sections; mold keeps them, so lld links it
# when present, else the libraries are only dropped where no linked object calls them.
check_linker_flag(CXX "-fuse-ld=lld;LINKER:--gc-sections;LINKER:--as-needed" DOVANE_LEAN_LINK)
function(dovane_lean_link target)
  if(DOVANE_LEAN_LINK)
    target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:--gc-sections)
  endif()
  target_link_options(${target} PRIVATE LINKER:--as-needed)
endfunction()

# Debug information in .dwo files beside the objects: links stay small, backtraces and gdb
# still find it.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-gsplit-dwarf DOVANE_SPLIT_DWARF)
if(DOVANE_SPLIT_DWARF)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

# Qt's test library puts each target's absolute folders into its compile flags; nothing here
# uses the QTest data lookup they serve, and without them the cache is shared across checkouts.
if(TARGET Qt6::Test)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()

# The QML compiler orders what it writes by heap addresses, so with address randomisation each
# run writes another file and the cache never hits; generators run without it.
find_program(DOVANE_SETARCH setarch)
if(DOVANE_SETARCH)
  execute_process(COMMAND ${DOVANE_SETARCH} ${CMAKE_HOST_SYSTEM_PROCESSOR} -R true
                  RESULT_VARIABLE dovane_setarch_failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT dovane_setarch_failed)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
                 "${DOVANE_SETARCH} ${CMAKE_HOST_SYSTEM_PROCESSOR} -R")
  endif()
endif()

# dovane_project_moc(): every target's moc searches only the include folders the project and Qt
# name, through a small wrapper; parsing the standard library's headers took three quarters of
# moc's time. Called once every target exists.
function(dovane_project_moc)
  if(NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  list(TRANSFORM CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES PREPEND "-I" OUTPUT_VARIABLE flags)
  list(JOIN flags "|" dropped_cases)
  list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES " " dropped)
  set(wrapper ${CMAKE_BINARY_DIR}/moc-project-includes.sh)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-project-includes.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  _dovane_project_moc_in(${PROJECT_SOURCE_DIR} ${wrapper})
endfunction()

function(_dovane_project_moc_in dir wrapper)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    _dovane_project_moc_in(${subdir} ${wrapper})
  endforeach()
endfunction()
