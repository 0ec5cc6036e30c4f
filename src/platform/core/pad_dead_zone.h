// How far the pad's stick must lean before a direction counts: the window's
// backend and the browser page (which takes it from the module) agree on it.
#pragma once

// Percent of the axis travel, each axis on its own.
constexpr int PadDeadZonePercent = 35;
