#pragma once
// The interface widgets: what draws (Image, RawImage, Text), what answers the
// pointer (Button, Toggle, Slider, ScrollRect), what arranges children (grid and
// list layouts, the content size fitter), what clips (RectMask) and the canvas
// scaler. Every field here can be set from a template (see Templates.h for the
// JSON names); code sets them directly.
//
// Node references (a toggle's check mark, a slider's fill, a scroll view's content)
// are plain pointers resolved in Awake from the path fields when the template gives
// paths. A path is looked up below the widget's node first, then below each of its
// ancestors in turn, so a toggle can name its group as a sibling ("../" is not
// needed): `"group": "Tabs"` finds the node "Tabs" next to the toggle or above it.
//
// One header for all of them; each kind lives in its own file.
#include "platform/engine/Drawing.h"      // Image, RawImage, Text
#include "platform/engine/Layout.h"       // grid and list layouts, content size fitter, canvas scaler
#include "platform/engine/ScrollRect.h"   // ScrollRect, RectMask
#include "platform/engine/Selectables.h"  // Button, Toggle, ToggleGroup, Slider, Scrollbar
