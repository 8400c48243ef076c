// placeholder until the sandboxes land
namespace platform {}
