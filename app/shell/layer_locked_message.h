#pragma once
// The message of an edit refused because the active layer is locked, by
// its own lock or a folder's above it.
void ShowLayerLocked();
