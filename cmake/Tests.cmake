include(GoogleTest)
# One test binary per folder under tests/: tests/engine/core -> test_engine_core.
file(GLOB test_dirs LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/tests/*/*")
foreach(dir ${test_dirs})
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    continue()
  endif()
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${dir}")
  string(REPLACE "/" "_" tname "test_${rel}")
  add_executable(${tname} ${srcs})
  if(QV_SANITIZE)
    target_sources(${tname} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/SanitizerOptions.cpp")
    if(tname STREQUAL "test_engine_app")
      target_compile_definitions(${tname} PRIVATE QV_NO_LEAK_CHECK=1)
    endif()
  endif()
  # Engine tests see the engine alone (it knows nothing of the game); game tests get the whole
  # program, whose registration (GameApp::RegisterComponents) their scenes need.
  if(rel MATCHES "^engine/")
    get_property(engine GLOBAL PROPERTY QV_ENGINE_MODULES)
    foreach(module ${engine})
      target_link_libraries(${tname} PRIVATE qv_${module})
    endforeach()
    target_link_libraries(${tname} PRIVATE GTest::gtest_main GTest::gmock)
  else()
    target_link_libraries(${tname} PRIVATE quorvex_app GTest::gtest_main GTest::gmock)
  endif()
  target_include_directories(${tname} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  if(QV_SANITIZE)
    target_compile_definitions(${tname} PRIVATE QV_SANITIZE_BUILD=1)
  endif()
  target_compile_definitions(${tname} PRIVATE QV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                              QV_QUORVEX_BIN="$<TARGET_FILE:quorvex>")
  add_dependencies(${tname} quorvex)
  qv_warnings(${tname})
  # One variable only: gtest_discover_tests splits a list given here. scripts/test.sh exports the
  # rest (SDL_AUDIODRIVER=dummy).
  gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endforeach()

# The level checker: every shipped level ridden by opponent brains (docs/levels.md). A sanitizer
# build runs some 30 times slower; there it checks the first level only (the checker's own code and
# the ride are the same for every level; the normal build checks them all).
if(QV_SANITIZE)
  add_test(NAME check_levels COMMAND quorvex --check-levels --race level_01 --assets "${CMAKE_SOURCE_DIR}/assets")
  set_tests_properties(check_levels PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 900)
else()
  add_test(NAME check_levels COMMAND quorvex --check-levels --assets "${CMAKE_SOURCE_DIR}/assets")
  set_tests_properties(check_levels PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()

# The include check refuses a forbidden seam: a racer file that includes the race flow, and an
# engine file that includes the game (fixtures under tests/data/layers).
add_test(NAME include_check_refuses_a_game_seam
         COMMAND ${CMAKE_COMMAND} -DKIND=game -DFOLDER=racer -DALLOWED=shared,data,platform
                 -DROOT=${CMAKE_SOURCE_DIR}/tests/data/layers -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
set_tests_properties(include_check_refuses_a_game_seam PROPERTIES
  PASS_REGULAR_EXPRESSION "forbidden seam.*game/racer/Refused.cpp: #include \"game/core/GameManager.h\"")
add_test(NAME include_check_refuses_the_game_in_the_engine
         COMMAND ${CMAKE_COMMAND} -DKIND=engine -DFOLDER=physics -DALLOWED=core,assets
                 -DROOT=${CMAKE_SOURCE_DIR}/tests/data/layers -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
set_tests_properties(include_check_refuses_the_game_in_the_engine PROPERTIES
  PASS_REGULAR_EXPRESSION "forbidden seam.*engine/physics/Refused.h: #include \"game/shared/GameDefine.h\"")
add_test(NAME include_check_passes_what_is_allowed
         COMMAND ${CMAKE_COMMAND} -DKIND=game -DFOLDER=core -DALLOWED=shared,data,platform,racer
                 -DROOT=${CMAKE_SOURCE_DIR}/tests/data/layers -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
