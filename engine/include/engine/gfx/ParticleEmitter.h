#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Guard.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Node.h"

namespace engine {

// A particle system read from a particle plist. Headless no particle is simulated,
// but the timing is kept on the scheduler's scaled time: emission stops once the
// duration has passed (-1: never), and the last particle dies one longest lifespan
// (life + variance) later; any negative duration counts as forever. Then the emitter is finished and, with auto-remove, it
// removes itself from its parent with cleanup.
class ParticleEmitter : public Node {
public:
    static constexpr float kDurationForever = -1;
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // Null (logged) when the file is missing or not a plist dictionary. Emitting from
    // the start; time runs while it is on stage.
    static ParticleEmitter* create(const std::string& plist);
    bool initWithFile(const std::string& plist);

    // "Is an emitter", for walks over a node's children.
    static bool isEmitter(const Node* node) { return dynamic_cast<const ParticleEmitter*>(node) != nullptr; }

    // --- Queries
    const std::string& getFile() const { return file_; }
    float getDuration() const { return duration_; }  // seconds; -1 forever
    float getLife() const { return life_; }
    float getLifeVar() const { return lifeVar_; }
    PositionType getPositionType() const { return positionType_; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    const RgbaF& getStartColor() const { return startColor_; }
    const RgbaF& getEndColor() const { return endColor_; }
    float getAngle() const { return angle_; }  // degrees
    int getTotalParticles() const { return totalParticles_; }
    Texture* getTexture() const { return texture_.get(); }
    const BlendFunc& getBlendFunc() const { return blend_; }
    bool isActive() const { return active_; }
    // Not emitting and no particle left alive.
    bool isFinished() const;
    float getElapsed() const { return elapsed_; }  // emission time since the last reset

    // --- Commands
    void setDuration(float seconds) { duration_ = seconds; }
    void setLife(float seconds) { life_ = seconds; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    void setPositionType(PositionType type);
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    // Channels are kept as given, not clamped.
    void setStartColor(const RgbaF& color);
    void setEndColor(const RgbaF& color);
    void setAngle(float degrees) { angle_ = degrees; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    // Starts emitting again from time 0.
    void resetSystem();
    // Stops emitting; particles already out live their lifespan.
    void stopSystem();

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    void recordScale();
    void finish();

    std::string file_;
    float duration_ = 0;
    float life_ = 0;
    float lifeVar_ = 0;
    PositionType positionType_ = PositionType::FREE;
    bool autoRemove_ = false;
    RgbaF startColor_;
    RgbaF endColor_;
    float angle_ = 0;
    int totalParticles_ = 0;
    RefPtr<Texture> texture_;
    BlendFunc blend_;
    bool active_ = true;
    bool emitted_ = false;   // some emission time passed since the last reset
    bool finished_ = false;
    float elapsed_ = 0;
    float sinceStop_ = 0;
};

}  // namespace engine
