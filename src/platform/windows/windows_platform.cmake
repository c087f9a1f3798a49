# The Windows console implementations of the platform interfaces (cross-built with mingw-w64,
# tested under Wine).
# Included from src/platform/CMakeLists.txt, so the paths start there.
add_library(tavix_platform_windows STATIC
  windows/windows_cell_display.cpp
  windows/windows_clock.cpp
  windows/windows_console.cpp
  windows/windows_errors.cpp
  windows/windows_file_system.cpp
  windows/windows_key_events.cpp
  windows/windows_keyboard.cpp
  windows/windows_platform.cpp
  windows/windows_text_output.cpp
  windows/windows_tone.cpp
  windows/windows_virtual_terminal.cpp
)
target_link_libraries(tavix_platform_windows PUBLIC tavix_platform)
add_library(tavix_platform_system ALIAS tavix_platform_windows)

tavix_add_tests(tavix_windows_tests
  SOURCES
    windows/windows_cell_display_test.cpp
    windows/windows_errors_test.cpp
    windows/windows_file_system_test.cpp
    windows/windows_key_events_test.cpp
    windows/windows_text_output_test.cpp
    windows/windows_tone_test.cpp
  LIBRARIES tavix_platform_windows tavix_platform_fakes
)

# Starts a program on the console it runs in and records the console's cells: the live-console
# suite (tests/windows_live) reads tavix.exe's screen through it under Wine.
if(BUILD_TESTING)
  add_executable(tavix_console_driver ${PROJECT_SOURCE_DIR}/tests/windows_live/console_driver.cpp)
  target_link_options(tavix_console_driver PRIVATE -municode)
endif()
