# The sound-file tests also regenerate the sounds into a scratch directory,
# so they need the synth built and its path.
add_dependencies(pyroskip-sdl-tests pyroskip-synth)
target_compile_definitions(pyroskip-sdl-tests PRIVATE
  PYROSKIP_SYNTH="$<TARGET_FILE:pyroskip-synth>")
