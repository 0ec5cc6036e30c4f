// The mark in the overlay's corner while a replay plays: REPLAY and its
// speed, which F changes.
#pragma once

#include <string>

#include "front/front.h"
#include "platform/core/raster.h"

// The mark's characters beyond ASCII, for the glyphs a build bakes in.
constexpr const char* ReplayMarkGlyphs = "\u00D7";

// What the mark says now, "" while it does not show.
std::string ReplayMarkText(const FrontState& front);
// The box it lies in (x, y, width, height), as drawn with `text`.
void ReplayMarkBox(const std::string& text, int box[4]);
void DrawReplayMark(const FrontState& front, Framebuffer* picture);
