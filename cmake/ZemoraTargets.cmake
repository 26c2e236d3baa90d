# Helpers that keep the per-folder CMakeLists.txt files short.

# Adds every direct child folder of DIR that has a CMakeLists.txt.
function(zemora_add_child_folders dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zemora_library(NAME SOURCES ... LIBS ...): a static library of one subsystem.
function(zemora_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# zemora_tool(NAME SOURCES ... LIBS ...): a command-line tool installed beside the simulator.
function(zemora_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZEMORA_STAGE_BIN})
endfunction()

# zemora_test(NAME SOURCES ... LIBS ... [WINDOW] [LABELS ...]): a GoogleTest executable.
# WINDOW tests need an X display (the test command runs them under Xvfb).
function(zemora_test name)
  cmake_parse_arguments(A "WINDOW" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # Shared test helpers are included as "support/<name>.h".
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(labels ${A_LABELS})
  if(A_WINDOW)
    list(APPEND labels window)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/mesa-cache"
    TIMEOUT 600)
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
  if(A_WINDOW)
    # Window tests share one X display without a window manager: run them one at a time so no window covers
    # another and no test closes a window that is not its own.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_display)
  endif()
  target_compile_definitions(${name} PRIVATE
    ZEMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEMORA_STAGE_DIR="${ZEMORA_STAGE}" ZEMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# zemora_fuzz(NAME SOURCE file LIBS ... CORPUS dir [RUNS n]): a fuzz target.
# With clang it is a libFuzzer binary; with g++ it links a small driver that replays the seed corpus and
# mutations of it. Either way ctest runs it briefly on the corpus.
function(zemora_fuzz name)
  cmake_parse_arguments(A "" "SOURCE;CORPUS;RUNS" "LIBS" ${ARGN})
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(${name} ${A_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    add_test(NAME ${name} COMMAND ${name} -runs=${A_RUNS} -max_len=65536 ${A_CORPUS})
  else()
    add_executable(${name} ${A_SOURCE} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    add_test(NAME ${name} COMMAND ${name} -runs=${A_RUNS} ${A_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# zemora_bench(TOPIC SOURCES ... LIBS ...): build/bench/bench_TOPIC, printing "name: value unit" lines.
function(zemora_bench topic)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${topic} ${A_SOURCES})
  target_link_libraries(bench_${topic} PRIVATE ${A_LIBS} Threads::Threads)
  set_target_properties(bench_${topic} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(bench_${topic} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_compile_definitions(bench_${topic} PRIVATE
    ZEMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEMORA_STAGE_DIR="${ZEMORA_STAGE}")
endfunction()

# zemora_needs_demo_airway(TARGET): TARGET reads the staged demo airway (its generated meshes and its signed model
# and scope definitions), so it is built after them.
function(zemora_needs_demo_airway target)
  add_dependencies(${target} stage_content generate_airway)
  foreach(signed sign_models sign_scopes)
    if(TARGET ${signed})
      add_dependencies(${target} ${signed})
    endif()
  endforeach()
endfunction()
