# How a folder becomes a target.

# Every source file of the current folder and of the sub-folders named.
function(vorlane_folder_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp")
    file(GLOB sources CONFIGURE_DEPENDS *.cpp ${ARGN})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# vorlane_library(<name> [FOLDERS <sub-folder>...] [USES <target>...] [PRIVATE <target>...])
#
# The static library vorlane::<name>, made of the current folder. USES appear in its headers, PRIVATE ones do not.
function(vorlane_library name)
    cmake_parse_arguments(arg "" "" "FOLDERS;USES;PRIVATE" ${ARGN})
    vorlane_folder_sources(sources ${arg_FOLDERS})
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
        file(CONFIGURE OUTPUT ${sources} CONTENT "")
    endif()
    add_library(vorlane_${name} STATIC ${sources})
    add_library(vorlane::${name} ALIAS vorlane_${name})
    target_include_directories(vorlane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vorlane_${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
endfunction()

# vorlane_tests(<label> USES <target>... [PROPERTIES <property> <value>...])
#
# The program <label>_tests, made of the current folder. CTest runs each of its tests in a process of its own.
function(vorlane_tests label)
    cmake_parse_arguments(arg "" "" "USES;PROPERTIES" ${ARGN})
    vorlane_folder_sources(sources)
    add_executable(${label}_tests ${sources})
    set_target_properties(${label}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
    # Optimising the assertion macros takes far longer than running them.
    target_compile_options(${label}_tests PRIVATE -O0)
    target_link_libraries(${label}_tests PRIVATE ${arg_USES} vorlane::support)
    gtest_discover_tests(${label}_tests TEST_PREFIX ${label}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} ${arg_PROPERTIES})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
macro(vorlane_add_subdirectories)
    file(GLOB folder_lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(folder_list ${folder_lists})
        cmake_path(GET folder_list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endmacro()

# For libraries whose loops run over audio: at -O2, GCC vectorises only loops of a known length.
function(vorlane_vectorise name)
    target_compile_options(vorlane_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fvect-cost-model=dynamic>)
endfunction()
