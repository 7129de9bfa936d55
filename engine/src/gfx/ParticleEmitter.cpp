/*
 * Runs the life cycle of a particle effect without simulating single particles: it times the
 * emission and the tail after it, and knows when the effect is over. Settings come from a plist,
 * through a cache that all emitters share. While the node is on stage the scheduler calls update,
 * which takes it from active to stopped to finished; an auto-removing emitter then leaves its
 * parent. resetSystem starts the cycle again. Life-cycle steps and setter calls go to the journal
 * when it is enabled.
 */
#include "engine/gfx/ParticleEmitter.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/DrawRecorder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

// Numbers are read from string values. A missing, empty or non-numeric entry gives the fallback,
// while trailing text is ignored: "12abc" yields 12.
float number(const RefDict* d, const char* key, float fallback = 0) {
    const StringValue* v = d->getAs<StringValue>(key);
    if (!v || v->value().empty()) return fallback;
    char* end = nullptr;
    float f = std::strtof(v->value().c_str(), &end);
    return end == v->value().c_str() ? fallback : f;
}

// A missing channel reads as 0, alpha included, so a colour absent from the plist comes out fully
// transparent.
RgbaF color(const RefDict* d, const char* prefix) {
    std::string p(prefix);
    return RgbaF{number(d, (p + "Red").c_str()), number(d, (p + "Green").c_str()), number(d, (p + "Blue").c_str()),
                 number(d, (p + "Alpha").c_str())};
}

// Trims the six decimals of to_string: "1.500000" becomes "1.5", and "2.000000" becomes "2." and
// then "2".
std::string text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string text(const RgbaF& c) { return text(c.r) + "," + text(c.g) + "," + text(c.b) + "," + text(c.a); }

const char* name(ParticleEmitter::PositionType t) {
    switch (t) {
        case ParticleEmitter::PositionType::FREE: return "free";
        case ParticleEmitter::PositionType::RELATIVE: return "relative";
        case ParticleEmitter::PositionType::GROUPED: return "grouped";
    }
    return "free";
}

// Keeps the trailing slash, so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The values an emitter takes from its plist. Effects make the same emitter many times a
// battle; parsing its file once is enough while the file stays as it was.
struct ParticleFileValues {
    // With mtime, the stamp of the file these values were parsed from; sameFile compares both to
    // decide whether a cached entry still holds.
    off_t size = 0;
    struct timespec mtime {};
    float duration = 0, life = 0, lifeVar = 0, angle = 0;
    int totalParticles = 0;
    RgbaF startColor, endColor;
    int positionType = 0;
    std::string textureName;
};

// Nanoseconds count too, so a rewrite of equal length within the same second is noticed where the
// file system records them.
bool sameFile(const ParticleFileValues& v, const struct stat& st) {
    return v.size == st.st_size && v.mtime.tv_sec == st.st_mtim.tv_sec && v.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// Keyed by the resolved path; a file changed since (size or mtime) is read again.
bool particleFileValues(const std::string& plist, ParticleFileValues& out) {
    static std::mutex mutex;
    static std::map<std::string, ParticleFileValues> cache;
    // The static initialiser registers the reset hook once, on the first call. The hook takes the
    // same mutex as the lookups, since it empties the map they use.
    static bool registered = [] {
        registerTestReset("ParticleFiles", [] {
            std::lock_guard<std::mutex> lock(mutex);
            cache.clear();
        });
        return true;
    }();
    (void)registered;
    std::string full = Files::shared().resolve(plist);
    if (!Files::isAbsolutePath(full)) return false;  // never the working directory
    struct stat st;
    // When this is false the file is still parsed below, but the result is not cached, as there
    // would be no stamp to check it against.
    bool statted = Files::shared().statAt(full, &st) == 0 && S_ISREG(st.st_mode);
    if (statted) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(full);
        if (it != cache.end() && sameFile(it->second, st)) {
            out = it->second;
            return true;
        }
    }
    // Parsed without holding the lock, so two threads may both miss and read the same file; the
    // later one just overwrites the entry. The stat came before the parse: if the file changes in
    // between, the entry carries the old stamp and the next call reads it again.
    RefDict* d = Plist::dictFromFile(full);
    if (!d) return false;
    out.duration = number(d, "duration");
    out.life = number(d, "particleLifespan");
    out.lifeVar = number(d, "particleLifespanVariance");
    out.angle = number(d, "angle");
    // The cast cuts off any fraction: "50.9" gives 50.
    out.totalParticles = int(number(d, "maxParticles"));
    out.startColor = color(d, "startColor");
    out.endColor = color(d, "finishColor");
    out.positionType = int(number(d, "positionType"));
    const StringValue* textureName = d->getAs<StringValue>("textureFileName");
    out.textureName = textureName ? textureName->value() : std::string();
    if (statted) {
        out.size = st.st_size;
        out.mtime = st.st_mtim;
        std::lock_guard<std::mutex> lock(mutex);
        cache[full] = out;
    }
    return true;
}

}  // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& plist) {
    ParticleEmitter* emitter = new ParticleEmitter();
    if (!emitter->initWithFile(plist)) {
        emitter->release();
        return nullptr;
    }
    return autoreleased(emitter);
}

bool ParticleEmitter::initWithFile(const std::string& plist) {
    if (!Node::init()) return false;
    ParticleFileValues v;
    if (!particleFileValues(plist, v)) {
        Log::engine("particles: cannot read " + plist);
        if (Journal::shared().enabled()) Journal::shared().record("particle", "fail", {{"file", plist}});
        return false;
    }
    file_ = plist;
    duration_ = v.duration;
    life_ = v.life;
    lifeVar_ = v.lifeVar;
    angle_ = v.angle;
    totalParticles_ = v.totalParticles;
    startColor_ = v.startColor;
    endColor_ = v.endColor;
    int type = v.positionType;
    // Values other than 1 and 2, including the 0 of a missing key, mean FREE.
    positionType_ = type == 1 ? PositionType::RELATIVE : type == 2 ? PositionType::GROUPED : PositionType::FREE;
    if (!v.textureName.empty()) {
        // Beside the plist, like the sheets; a missing picture only leaves the emitter bare.
        texture_ = TextureCache::shared().addImage(directoryOf(plist) + v.textureName);
        // Second try with the name alone: for "fx/fire.plist" and "spark.png", first
        // "fx/spark.png", then "spark.png".
        if (!texture_) texture_ = TextureCache::shared().addImage(v.textureName);
    }
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "create",
                                 {{"file", plist}, {"duration", text(duration_)}, {"life", text(life_)},
                                  {"lifeVar", text(lifeVar_)}});
    return true;
}

// An emitter stopped before it emitted counts as finished at once, because update calls finish()
// only after some emission.
bool ParticleEmitter::isFinished() const { return !active_ && (finished_ || !emitted_); }

void ParticleEmitter::setPositionType(PositionType type) {
    positionType_ = type;
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "positionType", {{"file", file_}, {"type", name(type)}});
}

void ParticleEmitter::setStartColor(const RgbaF& c) {
    startColor_ = c;
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "startColor", {{"file", file_}, {"color", text(c)}});
}

void ParticleEmitter::setEndColor(const RgbaF& c) {
    endColor_ = c;
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "endColor", {{"file", file_}, {"color", text(c)}});
}

void ParticleEmitter::setScale(float scale) {
    Node::setScale(scale);
    recordScale();
}

void ParticleEmitter::setScaleX(float scaleX) {
    Node::setScaleX(scaleX);
    recordScale();
}

void ParticleEmitter::setScaleY(float scaleY) {
    Node::setScaleY(scaleY);
    recordScale();
}

// Reads both axes back from the node, so the record shows the full scale whichever of the three
// setters was called.
void ParticleEmitter::recordScale() {
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "scale",
                                 {{"file", file_}, {"x", text(getScaleX())}, {"y", text(getScaleY())}});
}

// Resets the timing state only. An emitter that removed itself gets updates again through onEnter,
// once it is back on stage.
void ParticleEmitter::resetSystem() {
    active_ = true;
    emitted_ = false;
    finished_ = false;
    elapsed_ = 0;
    sinceStop_ = 0;
    if (Journal::shared().enabled()) Journal::shared().record("particle", "reset", {{"file", file_}});
}

void ParticleEmitter::stopSystem() {
    // A second stop must not set sinceStop_ back to 0, which would lengthen the tail.
    if (!active_) return;
    active_ = false;
    sinceStop_ = 0;
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "stop", {{"file", file_}, {"elapsed", text(elapsed_)}});
}

void ParticleEmitter::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        // A step of zero length is no emission, so it leaves no tail to wait for.
        emitted_ = emitted_ || dt > 0;
        // A negative duration never ends by itself; such an emitter runs until stopSystem is
        // called.
        if (duration_ >= 0 && elapsed_ >= duration_) {
            // Time past the end belongs to the tail. With duration 1 and elapsed 1.3, elapsed_
            // goes back to 1 and 0.3 is carried over. stopSystem zeroes sinceStop_, so the rest
            // has to be stored after that call.
            float over = elapsed_ - duration_;
            elapsed_ = duration_;
            stopSystem();
            sinceStop_ = over;
        }
    } else if (emitted_ && !finished_) {
        sinceStop_ += dt;
    }
    // Waits for the longest particle life: life 0.5 and variance 0.25 finish at 0.75 after the
    // stop. Tested in the same step as the stop, so one long dt can both end the emission and
    // finish the effect.
    if (!active_ && emitted_ && !finished_ && sinceStop_ >= life_ + lifeVar_) finish();
}

void ParticleEmitter::finish() {
    finished_ = true;
    if (Journal::shared().enabled())
        Journal::shared().record("particle", "finish",
                                 {{"file", file_}, {"autoRemove", autoRemove_ ? "true" : "false"}});
    // Without auto-removal, or without a parent, the emitter stays where it is and is merely
    // marked finished.
    if (!autoRemove_ || !getParent()) return;
    // The scheduler is calling us; keep this object alive past its own removal.
    RetainGuard guard(this);
    unscheduleUpdate();
    removeFromParent(true);
    if (Journal::shared().enabled()) Journal::shared().record("particle", "remove", {{"file", file_}});
}

// Scheduled only on stage, so an emitter that is made and dropped is freed.
void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

// Undoes onEnter in reverse order. The timing fields are untouched, so an emitter put back on
// stage goes on from where it was.
void ParticleEmitter::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleEmitter::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, "particles " + file_, toWorld);
}

}  // namespace engine
