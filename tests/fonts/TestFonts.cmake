# The fonts the suite draws with: a fontconfig configuration of its own that holds only the font
# files scripts/setup installs, found by their packages, so that reference pictures and sizes do
# not follow whatever other faces the machine has. Every test runs with BRELVO_TEST_ENVIRONMENT;
# the application itself keeps the user's fontconfig.

set(brelvo_test_font_packages fonts-inter fonts-noto-color-emoji fonts-dejavu-core
                              fonts-liberation2)

# The regular files of an installed package whose paths match `regex`.
function(brelvo_package_files package regex out)
    execute_process(COMMAND dpkg-query -L ${package} RESULT_VARIABLE result
                    OUTPUT_VARIABLE listing ERROR_QUIET)
    set(files)
    if(result EQUAL 0)
        string(REPLACE "\n" ";" listing "${listing}")
        foreach(path IN LISTS listing)
            if(path MATCHES "${regex}" AND NOT IS_DIRECTORY "${path}" AND EXISTS "${path}")
                list(APPEND files "${path}")
            endif()
        endforeach()
    endif()
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

function(brelvo_xml_escaped text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(brelvo_font_regex "\\.(ttf|otf|ttc)$")
set(brelvo_test_font_files)
foreach(package IN LISTS brelvo_test_font_packages)
    brelvo_package_files(${package} "${brelvo_font_regex}" files)
    if(NOT files)
        message(FATAL_ERROR "The test suite draws with the fonts of ${package}, which is not "
                            "installed. Run ./scripts/setup, then configure again.")
    endif()
    list(APPEND brelvo_test_font_files ${files})
endforeach()

# The rules a Debian 12 installation applies to those fonts (hinting, antialiasing, synthetic
# styles, family aliases), from fontconfig and the font packages, at their default settings:
# never the user's or the machine's own additions, nor a changed hinting choice.
set(brelvo_fontconfig_rules 10-hinting-slight.conf 70-no-bitmaps.conf)
foreach(package fontconfig-config ${brelvo_test_font_packages})
    brelvo_package_files(${package} "^/etc/fonts/conf\\.d/.*\\.conf$" links)
    foreach(link IN LISTS links)
        get_filename_component(rule "${link}" NAME)
        if(NOT rule MATCHES "^5[01]-(user|local)\\.conf$")
            list(APPEND brelvo_fontconfig_rules ${rule})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES brelvo_fontconfig_rules)
list(SORT brelvo_fontconfig_rules)
set(brelvo_fontconfig_rule_paths)
foreach(rule IN LISTS brelvo_fontconfig_rules)
    unset(rule_path)
    foreach(folder /usr/share/fontconfig/conf.avail /etc/fonts/conf.avail)
        if(NOT DEFINED rule_path AND EXISTS "${folder}/${rule}")
            set(rule_path "${folder}/${rule}")
        endif()
    endforeach()
    if(NOT DEFINED rule_path)
        message(FATAL_ERROR "The fontconfig rule ${rule} is missing. Run ./scripts/setup, then "
                            "configure again.")
    endif()
    list(APPEND brelvo_fontconfig_rule_paths "${rule_path}")
endforeach()

# Noto Sans, for the tests that add a face taller than Inter on purpose.
set(BRELVO_NOTO_SANS_DIR "" CACHE PATH
    "Folder with NotoSans-*.ttf for the tests of a taller fallback face (empty: fonts-noto-core)")
if(BRELVO_NOTO_SANS_DIR)
    file(GLOB brelvo_noto_sans_files "${BRELVO_NOTO_SANS_DIR}/NotoSans-*.ttf")
else()
    brelvo_package_files(fonts-noto-core "/NotoSans-[A-Za-z]+\\.ttf$" brelvo_noto_sans_files)
endif()

# Writes a configuration of exactly `files` and returns its path.
function(brelvo_write_font_configuration name files out)
    set(folders)
    foreach(file IN LISTS files)
        get_filename_component(folder "${file}" DIRECTORY)
        list(APPEND folders "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(FONT_DIRS "")
    foreach(folder IN LISTS folders)
        brelvo_xml_escaped("${folder}" folder)
        string(APPEND FONT_DIRS "    <dir>${folder}</dir>\n")
    endforeach()
    set(FONT_GLOBS "")
    foreach(file IN LISTS files)
        brelvo_xml_escaped("${file}" file)
        string(APPEND FONT_GLOBS "            <glob>${file}</glob>\n")
    endforeach()
    set(FONT_RULES "")
    foreach(rule IN LISTS brelvo_fontconfig_rule_paths)
        string(APPEND FONT_RULES "    <include>${rule}</include>\n")
    endforeach()
    # Each configuration caches apart: fontconfig keys a folder's cache by its path alone.
    brelvo_xml_escaped("${CMAKE_BINARY_DIR}/tests/fonts/cache-${name}" FONT_CACHE)
    set(path "${CMAKE_BINARY_DIR}/tests/fonts/${name}.conf")
    configure_file("${PROJECT_SOURCE_DIR}/tests/fonts/fonts.conf.in" "${path}" @ONLY)
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

brelvo_write_font_configuration(setup "${brelvo_test_font_files}" BRELVO_TEST_FONTCONFIG)
set(BRELVO_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=${BRELVO_TEST_FONTCONFIG})
if(brelvo_noto_sans_files)
    brelvo_write_font_configuration(setup-noto-sans
                                    "${brelvo_test_font_files};${brelvo_noto_sans_files}"
                                    BRELVO_NOTO_SANS_TEST_FONTCONFIG)
else()
    message(STATUS "Noto Sans (fonts-noto-core) not found: the tests of a taller fallback face "
                   "will be skipped")
    set(BRELVO_NOTO_SANS_TEST_FONTCONFIG ${BRELVO_TEST_FONTCONFIG})
endif()

# Installing or removing a package configures again, so the lists follow the machine.
if(IS_DIRECTORY /var/lib/dpkg/info)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 /var/lib/dpkg/info)
endif()

# A test executable's GoogleTest cases, each run by CTest under the suite's fonts, or under the
# configuration FONTCONFIG names, with one ENVIRONMENT entry (QT_QPA_PLATFORM=offscreen unless
# given); other arguments go to gtest_discover_tests as they stand.
function(brelvo_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FONTCONFIG;ENVIRONMENT" "")
    if(NOT arg_FONTCONFIG)
        set(arg_FONTCONFIG ${BRELVO_TEST_FONTCONFIG})
    endif()
    if(NOT arg_ENVIRONMENT)
        set(arg_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
    # The module writes each property's value as a list of its own: one variable per property.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${arg_UNPARSED_ARGUMENTS}
                         PROPERTIES ENVIRONMENT ${arg_ENVIRONMENT}
                                    ENVIRONMENT_MODIFICATION FONTCONFIG_FILE=set:${arg_FONTCONFIG})
endfunction()
