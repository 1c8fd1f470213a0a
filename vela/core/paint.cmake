# The paint manager, one file per collaborator: life and appearance, the window-message
# dispatcher, the update channel, painting, input (mouse; keys and focus), control timers,
# tooltip, resources, the factory and drag and drop.
target_sources(Vela PRIVATE
  PaintManager.cpp
  PaintManagerMessages.cpp
  PaintManagerUpdates.cpp
  PaintManagerPaint.cpp
  PaintManagerInput.cpp
  PaintManagerFocus.cpp
  PaintManagerTimers.cpp
  PaintManagerTooltip.cpp
  PaintManagerResources.cpp
  PaintManagerFactory.cpp
  PaintManagerDrag.cpp
  CIDropTarget.cpp)
