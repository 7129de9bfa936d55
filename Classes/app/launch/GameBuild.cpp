// Build facts the game answers at run time.
namespace vq {
bool isDevelopmentBuild() {
#ifdef VQ_DEV_TOOLS
    return true;
#else
    return false;
#endif
}
}  // namespace vq
