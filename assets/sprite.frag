#version 150 core

// A texture position of (-1, -1) marks a plain-colour rectangle; anything else
// samples the font, whose white texels take the draw call's tint.
uniform sampler2D tex;
uniform vec2 texture_size_px;

in vec2 v_tile_pos_px;
in vec4 v_color;

out vec4 out_color;

void main() {
    if (v_tile_pos_px.x < 0.0 && v_tile_pos_px.y < 0.0) {
        out_color = v_color;
    } else {
        out_color = texture(tex, v_tile_pos_px / texture_size_px) * v_color;
    }
}
