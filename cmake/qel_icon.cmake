# The program's icon group for the Linux build: the bytes of an .ico file compiled into the
# executable, where the sdl backend finds them for its window (the Windows build compiles the
# .rc file that names the same .ico instead).
#
# As a module: qel_icon_resource(target id file) adds the generated source to the target.
# As a script (cmake -P, which the build runs): writes OUTPUT from INPUT for resource ID.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  get_filename_component(name ${INPUT} NAME)
  file(WRITE ${OUTPUT}
       "// Generated from ${name} by cmake/qel_icon.cmake: the program's icon group ${ID}.\n"
       "#include \"platform/backend/sdl/program_icon.h\"\n\n"
       "namespace {\n\n"
       "const uint8_t kIcon[${size}] = {\n    ${bytes}\n};\n\n"
       "[[maybe_unused]] const bool g_registered =\n"
       "    plat::sdl::RegisterProgramIcon(${ID}, kIcon, sizeof kIcon);\n\n"
       "} // namespace\n")
  return()
endif()

function(qel_icon_resource target id file)
  get_filename_component(input ${file} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon_${id}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DID=${id}
            -P ${PROJECT_SOURCE_DIR}/cmake/qel_icon.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/qel_icon.cmake
    COMMENT "Embedding ${file} as icon group ${id}")
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE plat_sdl)
endfunction()
