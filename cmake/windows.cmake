# The Windows build (scripts/build-windows.sh, cmake/mingw-w64.cmake): the
# Qt-free core with the *_win32.cpp platform twins, vv-scan.exe, and the
# tests that run under wine. The window needs Qt for Windows and is not built.
target_compile_definitions(vvbase PUBLIC UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
target_link_libraries(vvbase PUBLIC shell32 ole32 uuid advapi32)
# mingw's GCC 12 takes "literal" + std::string&& for a copy of 2^63 bytes
# (GCC bug 105329); the Linux build's GCC does not.
target_compile_options(vvbase PRIVATE -Wno-restrict)

add_executable(vv-scan tools/vv-scan.cpp)
target_link_libraries(vv-scan PRIVATE vvcli)
set_target_properties(vv-scan PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VV_BIN_DIR})

if(VV_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  # Written for Windows, and the filter and finding-rule tests of the Linux
  # build as they are, run under wine.
  file(GLOB VV_WINDOWS_TESTS CONFIGURE_DEPENDS tests/windows/*.cpp tests/windows/*.h)
  add_executable(test_windows ${VV_WINDOWS_TESTS} tests/scan/filter_test.cpp tests/scan/finding_rules_test.cpp)
  target_include_directories(test_windows PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_windows PRIVATE vvcli GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_windows PRIVATE VV_SCAN_EXE="$<TARGET_FILE:vv-scan>"
    VV_LINK_FIXTURE="${CMAKE_BINARY_DIR}/link-fixture")
  add_dependencies(test_windows vv-scan)
  # Links of the Linux side, which wine shows as reparse points; wine makes
  # none itself (scripts/make-link-fixture.sh says more).
  add_test(NAME Windows.LinkFixture
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-link-fixture.sh ${CMAKE_BINARY_DIR}/link-fixture)
  set_tests_properties(Windows.LinkFixture PROPERTIES FIXTURES_SETUP windows_links LABELS windows)
  # One CTest case a test suite: each case is a start of a Windows program,
  # and wine takes seconds to start one.
  foreach(suite Catalogue Filter FindingRules WindowsWalk WindowsRemoval WindowsScanTool)
    add_test(NAME Windows.${suite} COMMAND test_windows --gtest_filter=${suite}.*)
    set_tests_properties(Windows.${suite} PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED windows_links
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|0 tests from 0 test suites ran")
  endforeach()
  # The same tree through vv-scan.exe under wine and through the Linux
  # vv-scan (package protection off): the same findings, the same totals.
  if(VV_LINUX_BUILD_DIR)
    add_test(NAME Windows.ReportsWhatLinuxReports
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/compare-windows-scan.sh ${VV_LINUX_BUILD_DIR}/bin/vv-scan $<TARGET_FILE:vv-scan>)
    set_tests_properties(Windows.ReportsWhatLinuxReports PROPERTIES LABELS windows TIMEOUT 300)
  endif()
endif()
