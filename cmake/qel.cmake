# Helpers that keep each folder's CMakeLists.txt to a line or two.

# Adds each listed folder that has a CMakeLists.txt.
function(qel_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Where the platform's public headers come from: ours, except on the real platform, whose
# compiler brings its own.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(QEL_PLATFORM_INCLUDE "")
else()
  set(QEL_PLATFORM_INCLUDE ${PROJECT_SOURCE_DIR}/platform/include)
endif()

# The system's folders, and an include root that holds them and nothing else: the system's
# code finds its own headers there and the platform's public ones through plat_api, so that
# including any other part of the platform fails to compile.
set(QEL_SYSTEM_FOLDERS app framework display sprites scene)
set(QEL_SYSTEM_INCLUDE ${PROJECT_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${QEL_SYSTEM_INCLUDE})
foreach(folder ${QEL_SYSTEM_FOLDERS})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${QEL_SYSTEM_INCLUDE}/${folder} SYMBOLIC)
endforeach()

# The backends' include root: the seam and the backends' own folder (platform/backend),
# platform/core and the files' rules (platform/files), and none of the services' folders, so
# that a backend that includes a service's header fails to compile.
set(QEL_BACKEND_INCLUDE ${PROJECT_BINARY_DIR}/backend-include)
file(MAKE_DIRECTORY ${QEL_BACKEND_INCLUDE}/platform)
foreach(folder backend core files)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/${folder} ${QEL_BACKEND_INCLUDE}/platform/${folder}
       SYMBOLIC)
endforeach()

# qel_library(name [SYSTEM|BACKEND] [FOLDERS folder...] [DEPS lib...]): a static library of
# every .c and .cpp file in the current folder and in the listed folders of the repository. A
# library sees the repository root and the platform's public headers; a SYSTEM one sees only
# the system's folders, and the platform through its DEPS; a BACKEND one sees the backends'
# include root and the platform's public headers, and links its DEPS of this project (those
# without a namespace) without their include paths.
function(qel_library name)
  cmake_parse_arguments(ARG "SYSTEM;BACKEND" "" "FOLDERS;DEPS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(folder ${ARG_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A folder whose sources are still to come.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(ARG_SYSTEM)
    target_include_directories(${name} ${scope} ${QEL_SYSTEM_INCLUDE})
  elseif(ARG_BACKEND)
    target_include_directories(${name} ${scope} ${QEL_BACKEND_INCLUDE} ${QEL_PLATFORM_INCLUDE})
    # A static library links nothing itself: its own DEPS reach the executables it goes into.
    set(own ${ARG_DEPS})
    list(FILTER own EXCLUDE REGEX "::")
    list(FILTER ARG_DEPS INCLUDE REGEX "::")
    list(TRANSFORM own REPLACE "^(.+)$" "$<LINK_ONLY:\\1>")
    target_link_libraries(${name} INTERFACE ${own})
  else()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${QEL_PLATFORM_INCLUDE})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()
endfunction()

# qel_test(name [SERIAL] [DEPS lib...]): one GoogleTest executable of every .cpp in the current
# folder. SERIAL runs its cases one at a time, apart from every other test (for tests that start
# servers and time their answers).
function(qel_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main GTest::gmock)
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} RUN_SERIAL ${serial})
endfunction()
