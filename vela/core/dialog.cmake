# The foundation of the library's own windows (one dispatcher, the handlers' base behaviour,
# their style and region), and the dialog: the skinned top-level window that owns a paint
# manager.
target_sources(Vela PRIVATE
  MNotifyWindow.cpp
  WindowStyle.cpp
  MDialog.cpp)
