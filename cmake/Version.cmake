# The build's version and commit, written into game/foundation/AppVersion.h (a header configured
# into the build folder). The version is the project's; the commit comes from git when the source
# is a git tree, from QUARN_COMMIT when a packaging step already knows it, else "unknown".
# Included by the top-level CMakeLists.txt, for every build (desktop and browser).

set(QUARN_COMMIT "" CACHE STRING "The commit this build is made from (empty: ask git)")
set(_quarn_commit "${QUARN_COMMIT}")
if(_quarn_commit STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _quarn_commit ERROR_QUIET
      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _quarn_git_status)
    if(_quarn_git_status EQUAL 0)
      execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _quarn_changes ERROR_QUIET)
      if(NOT _quarn_changes STREQUAL "")
        string(APPEND _quarn_commit "-dirty")
      endif()
    else()
      set(_quarn_commit "")
    endif()
    # A new commit configures again, so the header never names an old one.
    foreach(_quarn_ref HEAD refs/heads)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${_quarn_ref}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _quarn_path ERROR_QUIET
        OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(_quarn_path AND NOT IS_ABSOLUTE "${_quarn_path}")
        set(_quarn_path "${CMAKE_SOURCE_DIR}/${_quarn_path}")
      endif()
      if(_quarn_ref STREQUAL "HEAD" AND EXISTS "${_quarn_path}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_quarn_path}")
        file(READ "${_quarn_path}" _quarn_head)
        if(_quarn_head MATCHES "^ref: refs/heads/([A-Za-z0-9._/-]+)")
          set(_quarn_branch "${CMAKE_MATCH_1}")
        endif()
      elseif(_quarn_branch AND EXISTS "${_quarn_path}/${_quarn_branch}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_quarn_path}/${_quarn_branch}")
      endif()
    endforeach()
  endif()
endif()
# The commit goes into a C++ string: only an abbreviated or whole hash, perhaps marked dirty.
if(NOT _quarn_commit MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]+(-dirty)?$")
  if(NOT _quarn_commit STREQUAL "")
    message(WARNING "Not a commit id, the build says \"unknown\": ${_quarn_commit}")
  endif()
  set(_quarn_commit "unknown")
endif()
string(LENGTH "${_quarn_commit}" _quarn_commit_length)
if(_quarn_commit_length GREATER 46)
  message(WARNING "Commit id too long, the build says \"unknown\"")
  set(_quarn_commit "unknown")
endif()
set(QUARN_BUILD_COMMIT "${_quarn_commit}")
message(STATUS "Quarn Blocks ${PROJECT_VERSION}, commit ${QUARN_BUILD_COMMIT}")

set(QUARN_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/game/foundation/AppVersion.h.in
  ${QUARN_GENERATED_INCLUDE}/game/foundation/AppVersion.h @ONLY)
include_directories(${QUARN_GENERATED_INCLUDE})
