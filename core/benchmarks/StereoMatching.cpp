// Seconds per frame of stereo matching on the OpenCV the core links, for
// benchmarks/stereo_depth.py: the semi-global matcher alone with the node's
// parameters (the pair and the mirrored pair, as the Python anchor calls it)
// and the node's whole matching step (the same, with its left-right check and
// matching cost). Separates what the node adds from what the OpenCV build costs.
//
//   vantrel-stereo-matching WIDTH HEIGHT FRAMES < pair
//
// `pair` is the left then the right grey image, WIDTH x HEIGHT bytes each. One
// warm-up frame of each side is not timed; the sides run in turns. Prints
// "threads <n> framework <name> matcher <s> matching <s>" (seconds per frame).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include "nodes/depth/StereoEngine.hpp"
#include "vantrel/messages/image/StereoDepthConfig.hpp"

namespace {

// The Python anchor's call: benchmarks/stereo_depth.py matcher_alone().
void matcherAlone(const cv::Mat& left, const cv::Mat& right) {
    const int block = 5;
    auto sgbm = cv::StereoSGBM::create(0, 96, block, 8 * block * block, 32 * block * block, -1, 31, 5, 0, 0, cv::StereoSGBM::MODE_SGBM_3WAY);
    cv::Mat disparity, mirrored, lf, rf, back;
    sgbm->compute(left, right, disparity);
    cv::flip(right, rf, 1);
    cv::flip(left, lf, 1);
    sgbm->compute(rf, lf, mirrored);
    cv::flip(mirrored, back, 1);
}

// The parallel framework OpenCV was built with, as its build information names it.
std::string parallelFramework() {
    const std::string info = cv::getBuildInformation();
    const std::string key = "Parallel framework:";
    const auto at = info.find(key);
    if(at == std::string::npos) return "unknown";
    const auto start = info.find_first_not_of(' ', at + key.size());
    const auto end = info.find_first_of(" \n", start);
    return info.substr(start, end - start);
}

template <class Fn>
double secondsPerFrame(const Fn& fn, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for(int i = 0; i < frames; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    if(argc != 4) {
        std::cerr << "usage: " << argv[0] << " WIDTH HEIGHT FRAMES < pair\n";
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int frames = std::atoi(argv[3]);
    if(width <= 0 || height <= 0 || frames <= 0 || width > 8192 || height > 8192) {
        std::cerr << "WIDTH and HEIGHT must be in 1..8192 and FRAMES positive\n";
        return 2;
    }
    cv::Mat left(height, width, CV_8U), right(height, width, CV_8U);
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if(std::fread(left.data, 1, bytes, stdin) != bytes || std::fread(right.data, 1, bytes, stdin) != bytes) {
        std::cerr << "the pair on standard input is shorter than two images\n";
        return 2;
    }
    const vnt::StereoDepthConfig config;
    const auto matcher = [&] { matcherAlone(left, right); };
    const auto matching = [&] { vnt::stereo::matchPair(left, right, config); };
    matcher();
    matching();
    const double matcherSeconds = secondsPerFrame(matcher, frames);
    const double matchingSeconds = secondsPerFrame(matching, frames);
    std::cout << "threads " << cv::getNumThreads() << " framework " << parallelFramework() << " matcher " << matcherSeconds << " matching "
              << matchingSeconds << "\n";
    return 0;
}
