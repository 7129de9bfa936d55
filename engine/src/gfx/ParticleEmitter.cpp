#include "engine/gfx/ParticleEmitter.h"

#include <cstdlib>

#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/DrawRecorder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

float number(const RefDict* d, const char* key, float fallback = 0) {
    const StringValue* v = d->getAs<StringValue>(key);
    if (!v || v->value().empty()) return fallback;
    char* end = nullptr;
    float f = std::strtof(v->value().c_str(), &end);
    return end == v->value().c_str() ? fallback : f;
}

RgbaF color(const RefDict* d, const char* prefix) {
    std::string p(prefix);
    return RgbaF{number(d, (p + "Red").c_str()), number(d, (p + "Green").c_str()), number(d, (p + "Blue").c_str()),
                 number(d, (p + "Alpha").c_str())};
}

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

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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
    RefDict* d = Plist::dictFromFile(plist);
    if (!d) {
        Log::engine("particles: cannot read " + plist);
        Journal::shared().record("particle", "fail", {{"file", plist}});
        return false;
    }
    file_ = plist;
    duration_ = number(d, "duration");
    life_ = number(d, "particleLifespan");
    lifeVar_ = number(d, "particleLifespanVariance");
    angle_ = number(d, "angle");
    totalParticles_ = int(number(d, "maxParticles"));
    startColor_ = color(d, "startColor");
    endColor_ = color(d, "finishColor");
    int type = int(number(d, "positionType"));
    positionType_ = type == 1 ? PositionType::RELATIVE : type == 2 ? PositionType::GROUPED : PositionType::FREE;
    const StringValue* textureName = d->getAs<StringValue>("textureFileName");
    if (textureName && !textureName->value().empty()) {
        // Beside the plist, like the sheets; a missing picture only leaves the emitter bare.
        texture_ = TextureCache::shared().addImage(directoryOf(plist) + textureName->value());
        if (!texture_) texture_ = TextureCache::shared().addImage(textureName->value());
    }
    Journal::shared().record("particle", "create",
                             {{"file", plist}, {"duration", text(duration_)}, {"life", text(life_)},
                              {"lifeVar", text(lifeVar_)}});
    return true;
}

bool ParticleEmitter::isFinished() const { return !active_ && (finished_ || !emitted_); }

void ParticleEmitter::setPositionType(PositionType type) {
    positionType_ = type;
    Journal::shared().record("particle", "positionType", {{"file", file_}, {"type", name(type)}});
}

void ParticleEmitter::setStartColor(const RgbaF& c) {
    startColor_ = c;
    Journal::shared().record("particle", "startColor", {{"file", file_}, {"color", text(c)}});
}

void ParticleEmitter::setEndColor(const RgbaF& c) {
    endColor_ = c;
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

void ParticleEmitter::recordScale() {
    Journal::shared().record("particle", "scale",
                             {{"file", file_}, {"x", text(getScaleX())}, {"y", text(getScaleY())}});
}

void ParticleEmitter::resetSystem() {
    active_ = true;
    emitted_ = false;
    finished_ = false;
    elapsed_ = 0;
    sinceStop_ = 0;
    Journal::shared().record("particle", "reset", {{"file", file_}});
}

void ParticleEmitter::stopSystem() {
    if (!active_) return;
    active_ = false;
    sinceStop_ = 0;
    Journal::shared().record("particle", "stop", {{"file", file_}, {"elapsed", text(elapsed_)}});
}

void ParticleEmitter::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        emitted_ = emitted_ || dt > 0;
        if (duration_ >= 0 && elapsed_ >= duration_) {
            float over = elapsed_ - duration_;
            elapsed_ = duration_;
            stopSystem();
            sinceStop_ = over;
        }
    } else if (emitted_ && !finished_) {
        sinceStop_ += dt;
    }
    if (!active_ && emitted_ && !finished_ && sinceStop_ >= life_ + lifeVar_) finish();
}

void ParticleEmitter::finish() {
    finished_ = true;
    Journal::shared().record("particle", "finish", {{"file", file_}, {"autoRemove", autoRemove_ ? "true" : "false"}});
    if (!autoRemove_ || !getParent()) return;
    // The scheduler is calling us; keep this object alive past its own removal.
    RetainGuard guard(this);
    unscheduleUpdate();
    removeFromParent(true);
    Journal::shared().record("particle", "remove", {{"file", file_}});
}

// Scheduled only on stage, so an emitter that is made and dropped is freed.
void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

void ParticleEmitter::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleEmitter::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, "particles " + file_, toWorld);
}

}  // namespace engine
