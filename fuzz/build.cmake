# The field reader's fuzz target (libFuzzer), built only on request with clang:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPORONAMI_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_fieldreader
#   ./build-fuzz/fuzz_fieldreader -max_len=140000 -max_total_time=600 build-fuzz/corpus
option(PORONAMI_FUZZ "Build the fuzz targets (clang only)" OFF)
if(PORONAMI_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PORONAMI_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    find_package(Qt6 REQUIRED COMPONENTS Core)
    # The reader's own sources (and the file reasons it reports) are compiled in with
    # coverage, not the whole library.
    add_executable(fuzz_fieldreader ${CMAKE_CURRENT_LIST_DIR}/fuzz_fieldreader.cpp
                                    ${CMAKE_SOURCE_DIR}/platform/textfile.cpp
                                    ${CMAKE_SOURCE_DIR}/platform/filereason.cpp)
    target_include_directories(fuzz_fieldreader PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(fuzz_fieldreader PRIVATE Qt6::Core)
    target_compile_options(fuzz_fieldreader PRIVATE -fsanitize=fuzzer,address,undefined
                                                    -fno-omit-frame-pointer -Wno-unknown-warning-option)
    target_link_options(fuzz_fieldreader PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
