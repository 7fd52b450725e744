"""Shows what the vantrel module offers on this machine."""
import vantrel

print(f"vantrel {vantrel.__version__}")
print(f"  commit {vantrel.__commit__} ({vantrel.__commit_datetime__}), built {vantrel.__build_datetime__}")
print(f"  device firmware {vantrel.__device_version__}, bootloader {vantrel.__bootloader_version__}")
