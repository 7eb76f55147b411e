# The languages: every catalogue LANG.po of a folder is checked by `msgfmt --check` (a faulty
# one fails the build) and compiled to LANG.mo, and the Noto CJK faces are cut to the letters
# the Japanese, Korean and Chinese catalogues use (plus the languages' own names, which every
# language's menu shows). Both land in a built-resources folder (locale/ and fonts/), which
# the game finds through engine::TextResources::BuiltFolder. Included by the desktop and the
# browser builds; the tests make a second folder from their own small catalogues. See
# docs/languages.md.
find_program(QUARN_MSGFMT msgfmt REQUIRED)
find_program(QUARN_PYFTSUBSET pyftsubset REQUIRED)
# fonttools' own Python: pyftsubset's, not whichever python3 comes first on the PATH.
find_program(QUARN_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(QUARN_CJK_FONT_DIR "/usr/share/fonts/opentype/noto" CACHE PATH "Where NotoSansCJK-Bold/Regular.ttc are")
set(QUARN_BUILT_RESOURCES_DIR ${CMAKE_BINARY_DIR}/built-resources)

# Face numbers in the Noto CJK collections: 0 Japanese, 1 Korean, 2 Simplified Chinese. "names"
# holds only the languages' own names, for the menu in every other language.
set(QUARN_CJK_FACES ja 0 ko 1 zh-CN 2 names 2)

function(quarn_languages target catalogue_dir out_dir)
  file(GLOB catalogues CONFIGURE_DEPENDS ${catalogue_dir}/*.po)
  set(outputs)
  foreach(po ${catalogues})
    get_filename_component(language ${po} NAME_WE)
    set(mo ${out_dir}/locale/${language}.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/locale
      COMMAND ${QUARN_MSGFMT} --check --output-file=${mo} ${po}
      DEPENDS ${po} COMMENT "Checking and compiling the ${language} catalogue" VERBATIM)
    list(APPEND outputs ${mo})
  endforeach()
  set(faces ${QUARN_CJK_FACES})
  while(faces)
    list(POP_FRONT faces language face)
    string(REPLACE "-" "_" po_name ${language})
    set(po_args)
    set(po_depends)
    if(EXISTS ${catalogue_dir}/${po_name}.po)
      set(po_args --po ${catalogue_dir}/${po_name}.po)
      set(po_depends ${catalogue_dir}/${po_name}.po)
    endif()
    foreach(weight Bold Regular)
      set(out ${out_dir}/fonts/NotoSansCJK-${language}-${weight}.otf)
      add_custom_command(OUTPUT ${out}
        COMMAND ${QUARN_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/cut-font.py
          --source ${QUARN_CJK_FONT_DIR}/NotoSansCJK-${weight}.ttc --face ${face} --output ${out}
          --names ${CMAKE_SOURCE_DIR}/game/foundation/Translate.cpp --pyftsubset ${QUARN_PYFTSUBSET} ${po_args}
        DEPENDS ${CMAKE_SOURCE_DIR}/scripts/cut-font.py ${CMAKE_SOURCE_DIR}/game/foundation/Translate.cpp
          ${po_depends}
        COMMENT "Cutting the ${language} ${weight} face" VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endwhile()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

quarn_languages(quarn-languages ${CMAKE_SOURCE_DIR}/resources/locale ${QUARN_BUILT_RESOURCES_DIR})
