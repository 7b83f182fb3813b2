# The screenshot tour of the main view and the editors (scripts/screenshots.sh).
add_executable(xolDudi-views-screens views/views_screenshot_tour.cpp)
target_link_libraries(xolDudi-views-screens PRIVATE xol_ui xolImage xol_warnings)
