#version 150 core

// One vertex of a glyph or a plain rectangle, in native pixels of the 987 x 630
// display area; the uniforms scale that area by whole tiles and centre it in the
// window with the letterbox split evenly on both sides.
in vec2 pos_px;
in vec2 tile_pos_px;
in vec4 color;

uniform vec2 native_display_px;
uniform vec2 display_px;
uniform vec2 extra_px;

out vec2 v_tile_pos_px;
out vec4 v_color;

void main() {
    v_tile_pos_px = tile_pos_px;
    v_color = color;

    vec2 full_dimension_px = display_px + extra_px;
    vec2 pos_fit_to_screen = pos_px / native_display_px * (display_px / full_dimension_px)
        + 0.5 * extra_px / full_dimension_px;
    vec2 pos = vec2(1.0, -1.0) * (2.0 * pos_fit_to_screen - 1.0);
    gl_Position = vec4(pos, 0.0, 1.0);
}
