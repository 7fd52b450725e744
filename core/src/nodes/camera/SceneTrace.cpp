/*
 * Casts one ray per pixel into a scene of two parallel planes, a bounded panel and an unbounded
 * background, and records range, depth, texture and a panel mask. Rays and panel bounds are those
 * of renderScene(), so change both together or the maps no longer line up with the image.
 */
#include <cmath>

#include <opencv2/core.hpp>

#include "vantrel/nodes/camera/SensorEmulation.hpp"

namespace vnt::camera {

SceneHit traceScene(std::uint32_t width, std::uint32_t height, const SceneView& view) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    SceneHit hit{cv::Mat(h, w, CV_32F, cv::Scalar(0)), cv::Mat(h, w, CV_32F, cv::Scalar(0)), cv::Mat(h, w, CV_32F, cv::Scalar(0)),
                 cv::Mat(h, w, CV_8U, cv::Scalar(0))};
    const auto& r = view.rotation;
    const auto& o = view.position;
    // Each worker writes only the rows of its own range, so the shared maps need no lock.
    cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& rows) {
        for(int v = rows.start; v < rows.end; ++v) {
            auto* range = hit.rangeCm.ptr<float>(v);
            auto* depth = hit.depthCm.ptr<float>(v);
            auto* texture = hit.texture.ptr<float>(v);
            auto* panel = hit.panel.ptr<std::uint8_t>(v);
            for(int u = 0; u < w; ++u) {
                // The ray (dx, dy, 1) in the camera: its parameter at a surface is the depth along the optical axis.
                const double dx = (u - view.cx) / view.fx;
                const double dy = (v - view.cy) / view.fy;
                const double d[3] = {r[0] * dx + r[1] * dy + r[2], r[3] * dx + r[4] * dy + r[5], r[6] * dx + r[7] * dy + r[8]};
                // A ray that does not advance in z reaches neither plane: its pixel keeps the
                // initial zeros, and the divisions by d[2] stay finite.
                if(d[2] <= 1e-9) continue;
                double s = (scene::PANEL_CM - o[2]) / d[2];
                double x = o[0] + s * d[0];
                double y = o[1] + s * d[1];
                const bool onPanel = s > 0 && x >= scene::PANEL_LEFT_CM && x <= scene::PANEL_RIGHT_CM && y >= scene::PANEL_TOP_CM && y <= scene::PANEL_BOTTOM_CM;
                if(!onPanel) {
                    s = (scene::BACKGROUND_CM - o[2]) / d[2];
                    if(s <= 0) continue;
                    x = o[0] + s * d[0];
                    y = o[1] + s * d[1];
                }
                depth[u] = static_cast<float>(s);
                // Range is depth times the ray's length: with dx = 0.75, dy = 0 and s = 100 the
                // depth is 100 and the range 125.
                range[u] = static_cast<float>(s * std::sqrt(dx * dx + dy * dy + 1.0));
                texture[u] = static_cast<float>(sceneTexture(x, y, onPanel));
                panel[u] = onPanel ? 255 : 0;
            }
        }
    });
    return hit;
}

}  // namespace vnt::camera
