// placeholder until the first game source lands
namespace game_placeholder {}
