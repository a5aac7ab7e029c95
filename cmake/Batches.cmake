# Most of the time of compiling one of our small .cpp files goes into parsing the same Qt and
# standard headers again. dovane_batch compiles a target's .cpp files a few at a time instead:
# each batch is a generated file that includes its members. The members stay sources of the
# target (moc still scans them, editors still list them) but are not compiled alone.
#
# A batch names its members by paths relative to itself, so its text is the same in every
# checkout and the compiler cache hits across checkouts. Members must not clash when they meet in
# one file: names in unnamed namespaces and file-level statics are unique within a target.

set(DOVANE_BATCH_SIZE 6 CACHE STRING "How many .cpp files of a target are compiled as one (1: each alone)")

# dovane_batch(TARGET [NAME name] [SIZE n] [SOURCES files...]): batches the given files, else
# every .cpp the target lists that is not generated; NAME (default: the target) names the
# batch files.
function(dovane_batch target)
  cmake_parse_arguments(ARG "" "NAME;SIZE" "SOURCES" ${ARGN})
  set(name ${target})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  set(size ${DOVANE_BATCH_SIZE})
  if(ARG_SIZE)
    set(size ${ARG_SIZE})
  endif()
  if(size LESS 2)
    return()
  endif()
  set(members ${ARG_SOURCES})
  if(NOT members)
    get_target_property(listed ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${listed})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      get_source_file_property(generated ${source} GENERATED)
      if(source MATCHES "\\.cpp$" AND NOT generated)
        list(APPEND members ${source})
      endif()
    endforeach()
  endif()
  list(SORT members)

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/batches)
  set(index 0)
  set(count 0)
  set(text "")
  set(batches "")
  list(LENGTH members total)
  foreach(member ${members})
    file(RELATIVE_PATH relative ${dir} ${member})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR total "${total} - 1")
    if(count EQUAL size OR total EQUAL 0)
      set(batch ${dir}/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
      list(APPEND batches ${batch})
      math(EXPR index "${index} + 1")
      set(count 0)
      set(text "")
    endif()
  endforeach()
  set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${batches} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${batches})
endfunction()

# dovane_batch_qml(TARGET): the code the QML compiler wrote for the target's QML files, 16 at a
# time. Each such file includes the QML engine's private headers, which cost far more than its
# own code.
function(dovane_batch_qml target)
  get_target_property(listed ${target} SOURCES)
  list(FILTER listed INCLUDE REGEX "/\\.rcc/qmlcache/${target}_.*_(qml|js|mjs)\\.cpp$")
  string(MAKE_C_IDENTIFIER ${target} name)
  dovane_batch(${target} NAME ${name}_qml SIZE 16 SOURCES ${listed})
endfunction()
