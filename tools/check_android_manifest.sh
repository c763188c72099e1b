#!/usr/bin/env bash
# Checks android/'s manifest and resources with aapt against Debian's framework resources
# (packages aapt, android-framework-res), after filling in what the Android Gradle plugin would:
# the package from `namespace` and the manifest placeholders (with their placeholder values).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="$root/android/app"
framework=/usr/share/android-framework-res/framework-res.apk
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
package=$(sed -n 's/^ *namespace "\(.*\)"/\1/p' "$app/build.gradle")
admob=$(sed -n 's/^admobAppId=//p' "$root/android/gradle.properties")
sed -e "s|<manifest |<manifest package=\"$package\" |" -e "s|\${admobAppId}|$admob|g" \
  "$app/src/main/AndroidManifest.xml" >"$work/AndroidManifest.xml"
aapt package -f -M "$work/AndroidManifest.xml" -S "$app/src/main/res" -I "$framework" -F "$work/check.apk"
tree=$(aapt dump xmltree "$work/check.apk" AndroidManifest.xml)
for want in 'android.permission.INTERNET' 'android:screenOrientation(0x0101001e)=(type 0x10)0x6' \
  "com.google.android.gms.ads.APPLICATION_ID" "$admob"; do
  grep -qF "$want" <<<"$tree" || { echo "check_android_manifest: no $want in the linked manifest" >&2; exit 1; }
done
echo "check_android_manifest: the manifest and resources link against $framework"
