#pragma once

// A tool scene for reviewing the main menu and its panels: the bare menu for a second, then one
// panel after another for a second each (new game, settings, coming soon, stakes, loading,
// guest note).
void BuildMenuPreviewScene();
