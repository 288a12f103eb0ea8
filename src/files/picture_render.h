#pragma once

// The picture as saved pictures and frame pictures show it: every layer of
// the main window redrawn onto an image of the client area's size.

class TForm2;

namespace platform {
class Bitmap;
}

// Sizes the bitmap to the window's client area and draws into it, in order:
// a white fill, paper and axes, the chalk marks, every graph (the direction
// field of a first-order equation that is not a kept solution, then its
// polyline; no shading), the lines from index 2 on, the scatter layer, every
// box in z-order and the invariant line or centre of the transformation
// tools. The window's own picture is left alone.
void render_picture(TForm2& form, platform::Bitmap& bitmap);
