# Shared helpers for the package CMakeLists files.

# GCC's variable tracking at -O2 with -g is most of the time a test file
# takes to compile (a TEST body with its expanded assertions is one huge
# function), and a fifth of a package file's. Without it the builds keep
# line tables, types and backtraces; a variable's value in a debugger is more
# often "optimized out", which a Debug build (-DCMAKE_BUILD_TYPE=Debug) has.
option(VESK_VAR_TRACKING "Keep GCC's variable tracking in optimised builds with debug info" OFF)
function(vesk_build_cost target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VESK_VAR_TRACKING)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-fno-var-tracking-assignments>)
  endif()
endfunction()

# Project code builds with warnings on, as errors with VESK_WERROR.
function(vesk_warnings target)
  vesk_build_cost(${target})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(VESK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC's flow analysis under the sanitizers reports maybe-uninitialized
  # inside the standard library (std::regex, std::function); not our code.
  if(VESK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  # GCC 12 at -O3 reports overlapping copies inside std::string's operator+
  # (a false positive of its inliner), in the standard library, not our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
endfunction()

# vesk_package(NAME DIR <folder> [DEPS lib...])
# Builds every .cpp below <folder> (sub-folders owned by another package are
# excluded) into the shared library vesk_<NAME>. Modules register themselves
# through static objects, and a shared library keeps every one of them.
function(vesk_package name)
  cmake_parse_arguments(P "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT P_DIR)
    set(P_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp)
  foreach(ex IN LISTS P_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${P_DIR}/${ex}/")
  endforeach()
  # A package's dependency on a package that is not built yet is skipped.
  set(deps)
  foreach(d IN LISTS P_DEPS)
    if(d MATCHES "^vesk_" AND NOT TARGET ${d})
      continue()
    endif()
    list(APPEND deps ${d})
  endforeach()
  add_library(vesk_${name} SHARED ${srcs})
  target_include_directories(vesk_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vesk_${name} PUBLIC ${deps})
  vesk_warnings(vesk_${name})
endfunction()

# Links package libraries so that their static module registrations run even
# when the consumer names no symbol of them.
function(vesk_link_whole target)
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# The packages a package's tests link, by package name.
set(VESK_DEPS_engine "")
set(VESK_DEPS_native vesk_engine)
set(VESK_DEPS_sim vesk_native vesk_engine)
set(VESK_DEPS_hall vesk_native vesk_engine vesk_sim)
set(VESK_DEPS_baohuang vesk_hall vesk_native vesk_engine vesk_sim)
set(VESK_DEPS_activities vesk_hall vesk_native vesk_engine vesk_sim)
set(VESK_DEPS_plugin vesk_hall vesk_native vesk_engine vesk_sim)
set(VESK_DEPS_lottery vesk_hall vesk_native vesk_engine vesk_sim)
set(VESK_DEPS_rules vesk_hall vesk_native vesk_engine vesk_sim)
