# Build speed: compiles the given sources of a target in batches of up to
# BATCH_SIZE sources per compilation (a unity build): a source alone spends
# most of its time on the same headers and template instances as its
# neighbours. CMake's own unity build includes the sources by absolute path,
# which makes every batch specific to the clone's folder, so ccache could
# never reuse it; these batch files include them by relative path.
#   tavelin_unity_batches(<target> BATCH_SIZE <n> [NAME <name>] [PRELUDE <code>]
#                         [SEPARATE_NAMESPACES] [OPTIONS <option>...] SOURCES <absolute paths>...)
# The batch files go to <target>_<name> (name: "unity"); PRELUDE starts each;
# OPTIONS are compile options of the batches (a source's own are not seen).
# Without SEPARATE_NAMESPACES the sources must not clash (two file-local
# helpers of the same name, two file-scope `using namespace` that make a
# name ambiguous). With it, each source's own code goes into a namespace of
# its own (its #include lines are taken out before it), so file-local names
# never meet; a source that specialises a template or declares an extern
# (Q_DECLARE_METATYPE, extern) cannot be moved into a namespace and is
# compiled alone.
function(tavelin_unity_batches target)
    cmake_parse_arguments(arg "SEPARATE_NAMESPACES" "BATCH_SIZE;NAME;PRELUDE" "SOURCES;OPTIONS" ${ARGN})
    if(NOT arg_NAME)
        set(arg_NAME unity)
    endif()
    set(unity_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_${arg_NAME}")
    set(batch_files "")
    set(batch 0)
    set(batched "")
    set(alone "")
    if(arg_SEPARATE_NAMESPACES)
        # The batches follow the sources' #include lines: an edit runs CMake again.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_SOURCES})
        foreach(source IN LISTS arg_SOURCES)
            file(STRINGS "${source}" specialising REGEX "Q_DECLARE_METATYPE|^extern ")
            if(specialising)
                list(APPEND alone "${source}")
            else()
                list(APPEND batched "${source}")
            endif()
        endforeach()
    else()
        set(batched ${arg_SOURCES})
    endif()
    set(content "")
    set(in_batch 0)
    foreach(source IN LISTS batched alone)
        if(in_batch EQUAL 0 AND arg_PRELUDE)
            set(content "${arg_PRELUDE}\n")
        endif()
        file(RELATIVE_PATH relative "${unity_dir}" "${source}")
        if(arg_SEPARATE_NAMESPACES AND source IN_LIST batched)
            get_filename_component(source_dir "${source}" DIRECTORY)
            get_filename_component(source_name "${source}" NAME_WE)
            file(STRINGS "${source}" includes REGEX "^#include ")
            foreach(include IN LISTS includes)
                if(include MATCHES "\\.moc\"")
                    continue()
                endif()
                # A header beside the source is named by its path from the batch.
                if(include MATCHES "^#include \"([^\"]+)\"")
                    set(header "${source_dir}/${CMAKE_MATCH_1}")
                    if(EXISTS "${header}" AND NOT IS_DIRECTORY "${header}")
                        file(RELATIVE_PATH header "${unity_dir}" "${header}")
                        set(include "#include \"${header}\"")
                    endif()
                endif()
                string(APPEND content "${include}\n")
            endforeach()
            string(APPEND content "namespace unity_${source_name} {\n#include \"${relative}\"\n}\n")
        else()
            string(APPEND content "#include \"${relative}\"\n")
        endif()
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL arg_BATCH_SIZE OR source IN_LIST alone)
            file(CONFIGURE OUTPUT "${unity_dir}/batch_${batch}.cpp" CONTENT "${content}")
            list(APPEND batch_files "${unity_dir}/batch_${batch}.cpp")
            math(EXPR batch "${batch} + 1")
            set(content "")
            set(in_batch 0)
        endif()
    endforeach()
    if(in_batch GREATER 0)
        file(CONFIGURE OUTPUT "${unity_dir}/batch_${batch}.cpp" CONTENT "${content}")
        list(APPEND batch_files "${unity_dir}/batch_${batch}.cpp")
    endif()
    # The sources stay in the target (generated ones are still made before
    # its compilations) but compile only through a batch. AUTOMOC skips
    # sources that are not compiled: a source that includes its own .moc
    # gets it from moc here, beside the batches (a source that starts to
    # include its .moc needs CMake to run again).
    set_source_files_properties(${arg_SOURCES} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
    target_include_directories(${target} PRIVATE "${unity_dir}")
    foreach(source IN LISTS arg_SOURCES)
        if(NOT EXISTS "${source}")
            continue()  # generated at build time, by a generator that needs no moc
        endif()
        get_filename_component(source_name "${source}" NAME_WE)
        file(STRINGS "${source}" includes_moc REGEX "^#include \"${source_name}\\.moc\"")
        if(includes_moc)
            qt6_generate_moc("${source}" "${unity_dir}/${source_name}.moc" TARGET ${target})
            target_sources(${target} PRIVATE "${unity_dir}/${source_name}.moc")
        endif()
    endforeach()
    # GCC warns of types that use the anonymous namespace (a coroutine's
    # frame, for one) only in files other than the compiled one: in a batch,
    # every source is such a file.
    set(batch_options ${arg_OPTIONS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(PREPEND batch_options -Wno-subobject-linkage)
    endif()
    set_source_files_properties(${batch_files} PROPERTIES COMPILE_OPTIONS "${batch_options}")
endfunction()
