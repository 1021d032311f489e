# One static library per source folder, one test executable per test folder.
# Sources are globbed so a new file only needs to be dropped into its folder.
#
# Layers are enforced by the include path: a library does not put src/ on it,
# only its own tree, build/include/<target>/, where its folder appears under
# its usual name (build/include/platform_db/platform/db -> src/platform/db).
# A target sees that tree only when it links the library, directly or through
# the libraries it links, so "platform/db/Recordset.h" compiles in data/ and
# fails in platform/ui/.

# Ninja's moc step only looks at the headers it saw last time: when the globbed
# file list of a target changes, drop its stamp so a new header reaches moc.
function(velmoran_refresh_moc name sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# velmoran_expose(<target> <include name> <source path>)
# Makes <source path> (a folder or a file) includable as "<include name>" by
# <target> and whatever links it: a symbolic link in the target's own tree.
function(velmoran_expose target name original)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${name})
  set(current "")
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  endif()
  if(NOT current STREQUAL original)
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${link})
    file(CREATE_LINK ${original} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# velmoran_library(<name> [LIBS <targets...>])
# The library of the current folder of src/, included as "<folder>/File.h";
# LIBS are the libraries of the layers below that it may use.
function(velmoran_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  velmoran_refresh_moc(${name} "${sources}")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  velmoran_expose(${name} ${folder} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# velmoran_tests(<name> [SUPPORT platform|program] [LIBS <targets...>])
# One test executable for the current folder of tests/, linking LIBS and one
# support library: test_support_platform (main, prompt script, TempDir) for
# the folders under tests/platform/, test_support (the program's database
# fixtures, and every shared hook of the program reset after each test) for
# the others.
function(velmoran_tests name)
  cmake_parse_arguments(ARG "" "SUPPORT" "LIBS" ${ARGN})
  if(NOT ARG_SUPPORT)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^platform/")
      set(ARG_SUPPORT platform)
    else()
      set(ARG_SUPPORT program)
    endif()
  endif()
  if(ARG_SUPPORT STREQUAL "platform")
    set(support test_support_platform)
  elseif(ARG_SUPPORT STREQUAL "program")
    set(support test_support)
  else()
    message(FATAL_ERROR "velmoran_tests(${name}): SUPPORT is platform or program, not ${ARG_SUPPORT}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  velmoran_refresh_moc(${name} "${sources}")
  target_link_libraries(${name} PRIVATE ${support} ${ARG_LIBS})
  # A suite named …OnX holds bodies that only a window manager can check: they run
  # through their …UnderX twin, under X, and are not registered for the offscreen run.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "-*OnX.*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
