# The main view, the image drop control and the editors (view logic first, then widgets).
set(XOL_VIEW_SOURCES
  views/name_order.cpp views/tree_node.cpp views/edit_slots.cpp views/main_control_logic.cpp
  drop/image_drop_machine.cpp drop/drop_logic.cpp
  editors/editor_logic.cpp
  views/main_control.cpp views/view_style.cpp views/view_services.cpp
  drop/image_drop_control.cpp
  editors/editor_pages.cpp)
