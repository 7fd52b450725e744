/*
 * Turns the detections of successive frames into tracklets that keep one id per object. Each
 * detection message drives one update: tracks predict where their object is, a cost matrix pairs
 * them with the observations, unmatched tracks count a miss, and leftover observations may start
 * new tracks. The tracker type decides whether a Kalman filter extrapolates and whether the image
 * helps through correlation or colour. The list of tracks is the state shared between these steps,
 * so their order matters: a removed track is reported once, then erased at the start of the next
 * update. The node part below drains the queues, picks the image for each message and sends the
 * results.
 */
#include "vantrel/nodes/detection/ObjectTracker.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <set>

#include <spdlog/spdlog.h>
#include <opencv2/imgproc.hpp>

#include "nodes/VisionLibrary.hpp"

namespace vnt {
namespace tracking {

// Outside the anonymous namespace: Tracker::Track, a member of a class every unit may name, holds one.
struct Box {
    float x0, y0, x1, y1;
    // Each side is clamped to zero, so an inverted box has no area instead of a positive one made
    // from two negative sides.
    float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
};

namespace {

constexpr float MIN_IOU = 0.3f;                     // the 2D gate every accepted pair passes
constexpr std::size_t MAX_CORRELATION_TRACKS = 60;  // SHORT_TERM_KCF tracks at most this many, whatever is set

Box boxOf(const ImgDetection& d) {
    const auto outer = d.getBoundingBox().getOuterRect();
    return {outer[0], outer[1], outer[2], outer[3]};
}

float intersection(const Box& a, const Box& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    // Both sides are tested because two negative gaps would multiply to a positive area for boxes
    // that do not touch at all.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

float iou(const Box& a, const Box& b) {
    const float inter = intersection(a, b);
    // The overlap is counted in both areas, so it is taken off once. Boxes (0,0,2,2) and (1,0,3,2)
    // share 2 of 4 + 4 - 2 = 6, an overlap of 0.33, which just passes MIN_IOU. Two boxes without
    // area give 0 rather than a division by zero.
    const float uni = a.area() + b.area() - inter;
    return uni > 0.0f ? inter / uni : 0.0f;
}

// Minimum-cost assignment of rows to columns (Hungarian method, rows <= columns
// after padding); result[row] is the column or -1.
std::vector<int> hungarian(const std::vector<std::vector<double>>& cost) {
    const int rows = static_cast<int>(cost.size());
    if(rows == 0) return {};
    const int cols = static_cast<int>(cost[0].size());
    const int n = std::max(rows, cols);
    const double big = 1e9;
    // Indices run from 1 so that 0 can mean "none": row 0 marks a free column, and column 0 is
    // where each search starts.
    std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 1, 0.0));
    for(int i = 0; i < n; ++i)
        for(int j = 0; j < n; ++j) a[i + 1][j + 1] = (i < rows && j < cols) ? cost[i][j] : big / 2;
    // u and v are the row and column potentials, p[j] is the row that holds column j, and way[j]
    // is the column before j on the cheapest path found.
    std::vector<double> u(n + 1), v(n + 1);
    std::vector<int> p(n + 1), way(n + 1);
    // Rows are added one at a time. After each pass the rows so far are assigned at least cost,
    // and an earlier row may have been moved to another column to make room.
    for(int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<double> minv(n + 1, std::numeric_limits<double>::infinity());
        std::vector<bool> used(n + 1, false);
        do {
            used[j0] = true;
            const int i0 = p[j0];
            double delta = std::numeric_limits<double>::infinity();
            int j1 = 0;
            for(int j = 1; j <= n; ++j) {
                if(used[j]) continue;
                // The reduced cost: what the pair costs beyond the two potentials. It stays at or
                // above zero, and that is what makes the shortest-path step valid.
                const double cur = a[i0][j] - u[i0] - v[j];
                if(cur < minv[j]) {
                    minv[j] = cur;
                    way[j] = j0;
                }
                if(minv[j] < delta) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            // Shifting the potentials by delta brings the nearest unvisited column to reduced cost
            // zero while pairs already assigned stay at zero. Column 0 is included because p[0]
            // holds the row being added, whose potential must rise too.
            for(int j = 0; j <= n; ++j) {
                if(used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            }
            j0 = j1;
        } while(p[j0] != 0);
        // A free column was reached. Walking back along way hands each column the row of the one
        // before it, ending at column 0, which passes on the new row.
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while(j0 != 0);
    }
    std::vector<int> result(rows, -1);
    for(int j = 1; j <= n; ++j) {
        // Pairs that involve a padded row or column are dropped here, so a row sent to padding
        // keeps -1.
        if(p[j] >= 1 && p[j] <= rows && j <= cols) result[p[j] - 1] = j - 1;
    }
    return result;
}

// The box in the image's pixels, clipped to it; empty when too small to look at.
cv::Rect pixelRect(const Box& b, bool normalized, const cv::Mat& image) {
    const float sx = normalized ? static_cast<float>(image.cols) : 1.0f, sy = normalized ? static_cast<float>(image.rows) : 1.0f;
    // Corners are rounded, not cut off: on an image 640 pixels wide, normalized x from 0.25 to 0.5
    // becomes 160 to 320. The second corner is exclusive, so the width is 160.
    const cv::Rect r(cv::Point(static_cast<int>(std::lround(b.x0 * sx)), static_cast<int>(std::lround(b.y0 * sy))),
                     cv::Point(static_cast<int>(std::lround(b.x1 * sx)), static_cast<int>(std::lround(b.y1 * sy))));
    const cv::Rect clipped = r & cv::Rect(0, 0, image.cols, image.rows);
    // A box wholly outside the image ends up here with no size, and callers test for the empty
    // rectangle before they use the image.
    return clipped.width >= 2 && clipped.height >= 2 ? clipped : cv::Rect();
}

// The inverse of pixelRect apart from rounding and clipping. The image must not be empty when
// normalized is set, as its size is the divisor.
Box boxOfPixels(const cv::Rect& r, bool normalized, const cv::Mat& image) {
    const float sx = normalized ? static_cast<float>(image.cols) : 1.0f, sy = normalized ? static_cast<float>(image.rows) : 1.0f;
    return {static_cast<float>(r.x) / sx, static_cast<float>(r.y) / sy, static_cast<float>(r.x + r.width) / sx, static_cast<float>(r.y + r.height) / sy};
}

// Normalized hue-saturation histogram of a colour region, grey-level of a grey one; empty for an empty region.
cv::Mat colourHistogram(const cv::Mat& image, const cv::Rect& region) {
    if(region.empty()) return {};
    cv::Mat hist;
    if(image.channels() == 3) {
        cv::Mat hsv;
        cv::cvtColor(image(region), hsv, cv::COLOR_BGR2HSV);
        // Hue and saturation are counted and value is left out, so a change of brightness alone
        // disturbs the histogram less.
        const int channels[] = {0, 1};
        const int bins[] = {30, 32};
        // OpenCV keeps 8-bit hue in 0 to 179, and upper bounds are exclusive. Thirty bins over 180
        // are 6 wide, so hue 100 falls in bin 16.
        const float hue[] = {0, 180}, saturation[] = {0, 256};
        const float* ranges[] = {hue, saturation};
        cv::calcHist(&hsv, 1, channels, cv::Mat(), hist, 2, bins, ranges);
    } else {
        const cv::Mat grey = image(region);
        const int channels[] = {0};
        const int bins[] = {32};
        const float range[] = {0, 256};
        const float* ranges[] = {range};
        cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, bins, ranges);
    }
    // The bins are scaled to a sum of 1, so a near, large object and the same object farther away
    // can be compared.
    cv::normalize(hist, hist, 1.0, 0.0, cv::NORM_L1);
    return hist;
}

}  // namespace

struct Tracker::Track {
    std::int32_t id = 0;
    std::int32_t label = 0;
    std::int32_t age = 0;
    std::uint32_t hits = 0;    // consecutive matched frames
    std::uint32_t misses = 0;  // consecutive unmatched frames
    // Stays set through later misses, so a lost track that is matched again counts as tracked at
    // once, although hits restarts from zero.
    bool born = false;         // reached the birth threshold
    bool removed = false;
    bool normalized = true;
    std::unique_ptr<vision::KalmanFilter> filter = vision::visionLibrary().kalmanFilter(8, 4, 0, CV_32F);
    // The current estimate: prediction, search and matching each overwrite it. The detection in
    // source changes only on a match.
    Box box{};
    ImgDetection source;
    Point3f spatialCoordinates;
    std::optional<Point3f> spatialMillimetres;
    std::unique_ptr<vision::CorrelationTracker> correlation;  // SHORT_TERM_KCF with a frame
    cv::Mat histogram;                                        // ZERO_TERM_COLOR_HISTOGRAM with a frame

    // Starts the correlation filter on the last detection's box.
    void follow(const cv::Mat& image) {
        correlation.reset();
        const cv::Rect r = pixelRect(boxOf(source), normalized, image);
        if(r.empty()) return;
        correlation = vision::visionLibrary().correlationTracker(image, r);
        // OpenCV's filter learns the patch on its first update only; without this it would lag a frame.
        cv::Rect same = r;
        correlation->update(image, same);
    }
    // Where the correlation filter finds the object now, taken as a measurement.
    void search(const cv::Mat& image) {
        cv::Rect found;
        // On failure the box from predict stands, so a lost patch falls back to extrapolated
        // motion.
        if(!correlation || !correlation->update(image, found)) return;
        const Box seen = boxOfPixels(found, normalized, image);
        // The Kalman filter is told as well, so its position and rates follow what the image shows
        // even in frames without a matching detection.
        filter->correct(measurement(seen));
        box = seen;
    }

    void start(const Observation& o, bool predict) {
        box = boxOf(o.detection);
        normalized = o.detection.getBoundingBox().isNormalized();
        // State: centre x, y, width, height and their rates (per frame).
        cv::Mat transition = cv::Mat::eye(8, 8, CV_32F);
        if(predict) {
            // Adds each rate to its value once per predicted frame: centre x 100 with rate 5
            // becomes 105. Without predict the matrix stays the identity and the state holds
            // still.
            for(int k = 0; k < 4; ++k) transition.at<float>(k, k + 4) = 1.0f;
        }
        cv::Mat measured = cv::Mat::zeros(4, 8, CV_32F);
        for(int k = 0; k < 4; ++k) measured.at<float>(k, k) = 1.0f;
        // Noise is tied to the longer side of the box, so the same factors suit normalized and
        // pixel units. A side of 0.2 gives a noise variance of 0.0004, and a side of 100 gives
        // 100.
        const float scale = std::max(box.x1 - box.x0, box.y1 - box.y0);
        cv::Mat processNoise(8, 8, CV_32F), measurementNoise(4, 4, CV_32F), errorCovariance(8, 8, CV_32F);
        cv::setIdentity(processNoise, cv::Scalar(1e-2 * scale * scale));
        cv::setIdentity(measurementNoise, cv::Scalar(1e-2 * scale * scale));
        // The starting uncertainty is a hundred times the measurement noise, so early detections
        // can move the state strongly. The rates start at zero and are learned from them.
        cv::setIdentity(errorCovariance, cv::Scalar(scale * scale));
        cv::Mat state = cv::Mat::zeros(8, 1, CV_32F);
        const cv::Mat m = measurement(box);
        for(int k = 0; k < 4; ++k) state.at<float>(k) = m.at<float>(k);
        filter->reset(transition, measured, processNoise, measurementNoise, errorCovariance, state);
        observe(o);
    }
    static cv::Mat measurement(const Box& b) {
        return (cv::Mat_<float>(4, 1) << 0.5f * (b.x0 + b.x1), 0.5f * (b.y0 + b.y1), b.x1 - b.x0, b.y1 - b.y0);
    }
    static Box boxOfState(const cv::Mat& s) {
        const float cx = s.at<float>(0), cy = s.at<float>(1), w = std::max(0.0f, s.at<float>(2)), h = std::max(0.0f, s.at<float>(3));
        // Extrapolation can push width or height below zero. Clamping them above shrinks the box
        // to its centre instead of turning it inside out.
        return {cx - 0.5f * w, cy - 0.5f * h, cx + 0.5f * w, cy + 0.5f * h};
    }
    void predict() {
        box = boxOfState(filter->predict());
    }
    void correct(const Observation& o) {
        // The box becomes the filter's blend of prediction and detection, not the raw detection,
        // which smooths jitter.
        box = boxOfState(filter->correct(measurement(boxOf(o.detection))));
        observe(o);
    }
    void observe(const Observation& o) {
        source = o.detection;
        // The label follows the latest detection, so it can change during a track's life when
        // trackingPerClass is off.
        label = static_cast<std::int32_t>(o.detection.label);
        spatialCoordinates = o.spatialCoordinates;
        spatialMillimetres = o.spatialMillimetres;
    }
};

Tracker::Tracker(const ObjectTrackerProperties& properties) : settings(properties) {}

std::int32_t Tracker::newId() {
    if(settings.trackerIdAssignmentPolicy == TrackerIdAssignmentPolicy::SMALLEST_ID) {
        std::set<std::int32_t> used;
        // Removed tracks still in the list count as used, so an id is not handed out again in the
        // update that reports its removal. With 0, 1 and 3 in use the next id is 2.
        for(const auto& t : tracks) used.insert(t->id);
        std::int32_t id = 0;
        while(used.count(id) != 0) ++id;
        return id;
    }
    return nextUniqueId++;
}

void Tracker::forceRemove(const std::vector<std::int32_t>& ids) {
    // Ids are only queued here. The next update applies them, and an id that no track holds is
    // then dropped without effect.
    toRemove.insert(toRemove.end(), ids.begin(), ids.end());
}

/// What one update carries: the frame, what the tracker type does with it, the observations it tracks and their looks.
struct Tracker::Frame {
    cv::Mat image;
    bool predictive = false;   // the Kalman filter extrapolates
    bool correlation = false;  // SHORT_TERM_KCF with a frame
    bool histograms = false;   // ZERO_TERM_COLOR_HISTOGRAM with a frame
    // Points into the vector given to frameOf, which must outlive the Frame. Entry j here and
    // entry j of looks belong together.
    std::vector<const Observation*> observations;
    std::vector<cv::Mat> looks;  // the colour histogram of each observation, with histograms
};

Tracker::Frame Tracker::frameOf(const std::vector<Observation>& all, const cv::Mat& image) const {
    Frame frame;
    frame.image = image;
    frame.predictive = settings.trackerType == TrackerType::SHORT_TERM_KCF || settings.trackerType == TrackerType::SHORT_TERM_IMAGELESS;
    frame.correlation = settings.trackerType == TrackerType::SHORT_TERM_KCF && !image.empty();
    frame.histograms = settings.trackerType == TrackerType::ZERO_TERM_COLOR_HISTOGRAM && !image.empty();
    for(const Observation& o : all) {
        // A confidence equal to the threshold is kept. An empty label list lets every label
        // through.
        if(o.detection.confidence < settings.trackerThreshold) continue;
        const auto& labels = settings.detectionLabelsToTrack;
        if(!labels.empty() && std::find(labels.begin(), labels.end(), o.detection.label) == labels.end()) continue;
        frame.observations.push_back(&o);
    }
    // Sized even when no histograms are made, because matchObservations reads looks[j] for every
    // observation.
    frame.looks.resize(frame.observations.size());
    if(frame.histograms) {
        for(std::size_t j = 0; j < frame.observations.size(); ++j) {
            const ImgDetection& d = frame.observations[j]->detection;
            frame.looks[j] = colourHistogram(image, pixelRect(boxOf(d), d.getBoundingBox().isNormalized(), image));
        }
    }
    return frame;
}

// Returns nothing for a forbidden pair, else a cost from 0 to 1 where lower is better. For
// example, overlap 0.6 gives 0.4; a histogram distance of 0.2 makes that 0.3; a spatial ratio of
// 0.5 at weight 0.5 makes it 0.4.
std::optional<double> Tracker::associationCost(const Track& t, const Observation& o, const cv::Mat& look, bool histograms) const {
    if(settings.trackingPerClass && t.label != static_cast<std::int32_t>(o.detection.label)) return std::nullopt;
    const float overlap = iou(t.box, boxOf(o.detection));
    if(overlap < MIN_IOU) return std::nullopt;
    double c = 1.0 - overlap;
    if(histograms && !t.histogram.empty() && !look.empty()) {
        c = 0.5 * c + 0.5 * cv::compareHist(t.histogram, look, cv::HISTCMP_BHATTACHARYYA);
    }
    // Both depths must be above zero, otherwise the pair is judged on the 2D cost alone rather
    // than refused.
    if(settings.spatialAssociation && t.spatialMillimetres && o.spatialMillimetres && t.spatialMillimetres->z > 0.0f && o.spatialMillimetres->z > 0.0f) {
        const Point3f& a = *t.spatialMillimetres;
        const Point3f& b = *o.spatialMillimetres;
        const double metres = std::sqrt(std::pow(a.x - b.x, 2) + std::pow(a.y - b.y, 2) + std::pow(a.z - b.z, 2)) / 1000.0;
        // The permitted distance grows with the observation's depth: threshold 1 m and scale 0.1
        // at 2000 mm give 1.2 m. The ratio used below is then at most 1, which keeps it on the
        // same scale as the other terms.
        const double gate = settings.spatialDistanceThreshold * (1.0 + settings.spatialDepthAwareScale * b.z / 1000.0);
        if(metres > gate) return std::nullopt;
        const double w = std::clamp(settings.spatialAssociationWeight, 0.0f, 1.0f);
        c = (1.0 - w) * c + w * (gate > 0.0 ? metres / gate : 0.0);
    }
    return c;
}

std::vector<bool> Tracker::matchObservations(const Frame& frame) {
    const std::size_t rows = tracks.size(), cols = frame.observations.size();
    // A forbidden pair costs 1e6 against at most about 1 for a permitted one, so the assignment
    // avoids forbidden pairs wherever it can. Some may still be chosen when nothing else is left,
    // hence the separate allowed table.
    std::vector<std::vector<double>> cost(rows, std::vector<double>(cols, 1e6));
    std::vector<std::vector<bool>> allowed(rows, std::vector<bool>(cols, false));
    for(std::size_t i = 0; i < rows; ++i) {
        for(std::size_t j = 0; j < cols; ++j) {
            const auto c = associationCost(*tracks[i], *frame.observations[j], frame.looks[j], frame.histograms);
            if(!c) continue;
            cost[i][j] = *c;
            allowed[i][j] = true;
        }
    }
    std::vector<int> match = hungarian(cost);
    std::vector<bool> used(cols, false);
    for(std::size_t i = 0; i < rows; ++i) {
        Track& t = *tracks[i];
        const int j = match.empty() ? -1 : match[i];
        if(j >= 0 && allowed[i][static_cast<std::size_t>(j)]) {
            used[static_cast<std::size_t>(j)] = true;
            const Observation& o = *frame.observations[static_cast<std::size_t>(j)];
            if(frame.predictive) {
                t.correct(o);
            } else {
                t.box = boxOf(o.detection);
                t.observe(o);
            }
            if(frame.correlation) t.follow(frame.image);
            // The newest look replaces the old one without blending. An observation too small for
            // a histogram leaves the previous look in place.
            if(frame.histograms && !frame.looks[static_cast<std::size_t>(j)].empty()) t.histogram = frame.looks[static_cast<std::size_t>(j)];
            ++t.hits;
            t.misses = 0;
            if(t.hits >= settings.trackletBirthThreshold) t.born = true;
        } else {
            t.hits = 0;
            ++t.misses;
            // A track that has not reached the birth threshold is dropped on its first miss. A
            // born one survives trackletMaxLifespan misses in a row: with 30, it goes on the 31st.
            if(!t.born || t.misses > settings.trackletMaxLifespan) t.removed = true;
        }
        ++t.age;
    }
    return used;
}

void Tracker::startTracks(const Frame& frame, const std::vector<bool>& used) {
    // A negative maximum counts as zero, so no track starts. The limit only bars new tracks and
    // does not remove existing ones.
    std::size_t limit = static_cast<std::size_t>(std::max(0, settings.maxObjectsToTrack));
    if(settings.trackerType == TrackerType::SHORT_TERM_KCF) limit = std::min<std::size_t>(limit, MAX_CORRELATION_TRACKS);
    for(std::size_t j = 0; j < frame.observations.size(); ++j) {
        if(used[j]) continue;
        const Box candidate = boxOf(frame.observations[j]->detection);
        bool occluded = false;
        for(const auto& t : tracks) {
            // Lost tracks do not block a candidate, since their box is only a guess.
            if(t->removed || t->misses != 0) continue;
            // The overlap is measured against the candidate's own area, not the union: 80 of 100
            // covered is 0.8, which is over a threshold of 0.7. Tracks started earlier in this
            // loop count too, so of two detections of one object the first can keep out the
            // second.
            if(candidate.area() > 0.0f && intersection(candidate, t->box) / candidate.area() > settings.occlusionRatioThreshold) occluded = true;
        }
        const auto live = std::count_if(tracks.begin(), tracks.end(), [](const auto& t) { return !t->removed; });
        if(occluded || static_cast<std::size_t>(live) >= limit) continue;
        auto t = std::make_shared<Track>();
        t->start(*frame.observations[j], frame.predictive);
        if(frame.correlation) t->follow(frame.image);
        if(frame.histograms) t->histogram = frame.looks[j];
        // The id is chosen before the track joins the list. Otherwise its default id 0 would look
        // taken under SMALLEST_ID.
        t->id = newId();
        t->hits = 1;
        t->age = 1;
        t->born = settings.trackletBirthThreshold <= 1;
        tracks.push_back(t);
    }
}

std::vector<Tracklet> Tracker::tracklets() const {
    std::vector<Tracklet> result;
    for(const auto& t : tracks) {
        Tracklet tracklet;
        tracklet.id = t->id;
        tracklet.label = t->label;
        tracklet.age = t->age;
        // The order of tests matters: a removed track usually has misses as well and must be
        // reported as REMOVED, not LOST.
        if(t->removed) {
            tracklet.status = Tracklet::TrackingStatus::REMOVED;
        } else if(t->misses > 0) {
            tracklet.status = Tracklet::TrackingStatus::LOST;
        } else {
            tracklet.status = t->born ? Tracklet::TrackingStatus::TRACKED : Tracklet::TrackingStatus::NEW;
        }
        tracklet.roi = Rect(t->box.x0, t->box.y0, t->box.x1 - t->box.x0, t->box.y1 - t->box.y0, t->normalized);
        // For a lost track this is the last matched detection, while roi may have moved on with
        // the prediction.
        tracklet.srcImgDetection = t->source;
        tracklet.spatialCoordinates = t->spatialCoordinates;
        result.push_back(std::move(tracklet));
    }
    return result;
}

std::vector<Tracklet> Tracker::update(const std::vector<Observation>& all, const cv::Mat& image) {
    // Tracks reported as REMOVED last time are gone now.
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [](const auto& t) { return t->removed; }), tracks.end());
    const Frame frame = frameOf(all, image);

    // Each track's guess of where its object is now.
    for(auto& t : tracks) {
        if(frame.predictive) t->predict();
        if(frame.correlation) t->search(image);
    }

    // Tracks take the observations they match; the others miss a frame, then the removals asked for apply.
    const std::vector<bool> used = matchObservations(frame);
    // Done after matching, so the observation a removed track took stays used and does not start a
    // new track in this update. Done before startTracks, so the freed place counts towards the
    // limit.
    for(const std::int32_t id : toRemove) {
        for(auto& t : tracks) {
            if(t->id == id) t->removed = true;
        }
    }
    toRemove.clear();

    // Observations no track took start tracks of their own.
    startTracks(frame, used);
    return tracklets();
}

}  // namespace tracking

namespace node {

ObjectTracker::~ObjectTracker() = default;

// The setters store values as given. Limits apply where a value is used: a negative maximum counts
// as zero, and the spatial weight is clamped to 0 to 1.
void ObjectTracker::setTrackerThreshold(float threshold) {
    properties().trackerThreshold = threshold;
}
void ObjectTracker::setMaxObjectsToTrack(std::int32_t maxObjectsToTrack) {
    properties().maxObjectsToTrack = maxObjectsToTrack;
}
void ObjectTracker::setDetectionLabelsToTrack(const std::vector<std::uint32_t>& labels) {
    properties().detectionLabelsToTrack = labels;
}
void ObjectTracker::setTrackerType(TrackerType type) {
    properties().trackerType = type;
}
void ObjectTracker::setTrackerIdAssignmentPolicy(TrackerIdAssignmentPolicy type) {
    properties().trackerIdAssignmentPolicy = type;
}
void ObjectTracker::setTrackingPerClass(bool trackingPerClass) {
    properties().trackingPerClass = trackingPerClass;
}
void ObjectTracker::setOcclusionRatioThreshold(float threshold) {
    properties().occlusionRatioThreshold = threshold;
}
void ObjectTracker::setTrackletMaxLifespan(std::uint32_t lifespan) {
    properties().trackletMaxLifespan = lifespan;
}
void ObjectTracker::setTrackletBirthThreshold(std::uint32_t threshold) {
    properties().trackletBirthThreshold = threshold;
}
void ObjectTracker::setSpatialAssociation(bool enabled) {
    properties().spatialAssociation = enabled;
}
void ObjectTracker::setSpatialAssociationWeight(float weight) {
    properties().spatialAssociationWeight = weight;
}
void ObjectTracker::setSpatialDistanceThreshold(float thresholdMeters) {
    properties().spatialDistanceThreshold = thresholdMeters;
}
void ObjectTracker::setSpatialDepthAwareScale(float scale) {
    properties().spatialDepthAwareScale = scale;
}

cv::Mat ObjectTracker::imageFor(const std::shared_ptr<ImgFrame>& frame) {
    const TrackerType type = properties().trackerType;
    // The other tracker types do not look at the image, so its conversion is skipped for them.
    if(!frame || (type != TrackerType::SHORT_TERM_KCF && type != TrackerType::ZERO_TERM_COLOR_HISTOGRAM)) return {};
    try {
        cv::Mat image = frame->getCvFrame();
        // Thrown inside the try so that an unsuitable format ends the same way as a failed
        // conversion: one warning, then an empty image, with which tracking goes on by boxes
        // alone.
        if(image.depth() != CV_8U || (image.channels() != 1 && image.channels() != 3)) throw std::runtime_error("not an 8-bit colour or grey image");
        return image;
    } catch(const std::exception& e) {
        if(!warnedAboutFrame) spdlog::warn("ObjectTracker: the tracker frame cannot be used ({}); tracking without the image", e.what());
        warnedAboutFrame = true;
        return {};
    }
}

void ObjectTracker::runHostImplementation() {
    // Lives as long as this run, so tracks and queued removals carry over from one message to the
    // next.
    tracking::Tracker tracker(properties());
    // The latest tracker frames: detections take the newest one of their own sequence number, else the newest.
    std::deque<std::shared_ptr<ImgFrame>> recentFrames;
    while(mainLoop()) {
        std::vector<std::reference_wrapper<MessageQueue>> queues{inputConfig, inputDetections, inputTrackerFrame, inputDetectionFrame};
        if(!MessageQueue::waitAny(queues)) {
            if(!isRunning()) break;
            continue;
        }
        // Queues are drained in a fixed order: configs first so that removals reach the detections
        // handled below, then frames so that an image that arrived together with its detections
        // can be found.
        while(auto config = inputConfig.tryGet<ObjectTrackerConfig>()) {
            const auto guard = config->lock();
            tracker.forceRemove(config->trackletIdsToRemove);
        }
        while(auto frame = inputTrackerFrame.tryGet<ImgFrame>()) {
            recentFrames.push_back(frame);
            if(recentFrames.size() > 8) recentFrames.pop_front();
            passthroughTrackerFrame.send(frame);
        }
        while(auto frame = inputDetectionFrame.tryGet<ImgFrame>()) passthroughDetectionFrame.send(frame);
        // Each message is one update, even with no detections in it, so ages, misses and lifespans
        // count detection messages and not images.
        while(auto message = inputDetections.tryGet()) {
            std::vector<tracking::Observation> observations;
            auto tracklets = std::make_shared<Tracklets>();
            std::optional<ImgTransformation> transformation;
            std::shared_ptr<Buffer> source;
            if(auto plain = std::dynamic_pointer_cast<ImgDetections>(message)) {
                for(const ImgDetection& d : plain->detections.toVector()) observations.push_back({d, std::nullopt, Point3f()});
                transformation = plain->getTransformation();
                source = plain;
            } else if(auto spatial = std::dynamic_pointer_cast<SpatialImgDetections>(message)) {
                LengthUnit unit = LengthUnit::MILLIMETER;
                std::vector<SpatialImgDetection> detections;
                {
                    // The lock covers only the copy of the unit and the detections; the conversion
                    // works on the copy.
                    const auto guard = spatial->lock();
                    unit = spatial->unit;
                    detections = spatial->detections.toVector();
                }
                for(const SpatialImgDetection& d : detections) {
                    const Point3f& p = d.spatialCoordinates;
                    // Association compares distances in millimetres, while the original point is
                    // kept for the output in the sender's unit. A z of 1.5 in metres is matched as
                    // 1500 and reported as 1.5.
                    const Point3f mm(convertLength(p.x, unit, LengthUnit::MILLIMETER), convertLength(p.y, unit, LengthUnit::MILLIMETER),
                                     convertLength(p.z, unit, LengthUnit::MILLIMETER));
                    observations.push_back({d.getImgDetection(), mm, p});
                }
                tracklets->unit = unit;
                transformation = spatial->getTransformation();
                source = spatial;
            } else {
                // A message of another type is dropped without an update, so tracks do not age and
                // nothing is sent for it.
                continue;
            }
            std::shared_ptr<ImgFrame> trackerFrame = recentFrames.empty() ? nullptr : recentFrames.back();
            for(auto it = recentFrames.rbegin(); it != recentFrames.rend(); ++it) {
                if((*it)->getSequenceNum() == source->getSequenceNum()) {
                    trackerFrame = *it;
                    break;
                }
            }
            tracklets->tracklets = tracker.update(observations, imageFor(trackerFrame));
            // The tracker frame's transformation takes precedence over that of the detections,
            // while sequence number and timestamps come from the detections in both cases.
            if(trackerFrame) {
                tracklets->setTransformation(trackerFrame->getTransformation());
            } else if(transformation) {
                tracklets->setTransformation(*transformation);
            }
            tracklets->setSequenceNum(source->getSequenceNum());
            tracklets->setTimestamp(source->getTimestamp());
            tracklets->setTimestampDevice(source->getTimestampDevice());
            out.send(tracklets);
            passthroughDetections.send(message);
        }
    }
}

}  // namespace node
}  // namespace vnt
