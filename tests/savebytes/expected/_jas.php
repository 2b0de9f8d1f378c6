<!DOCTYPE html>
<html lang="en">
<head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>Fixture Slideshow</title>
<style type="text/css">
@import url("_layout/fonts.css");
@import url("_layout/jas_1-col.css")
</style>
<!--[if lt IE 9]>
<link rel="stylesheet" type="text/css" href="_layout/ie.css">
<![endif]-->
<link rel="icon" href="../../_shared/favicon.ico" type="image/ico">
</head>
<body style="font-family:Verdana">
<!--Img=gradient.jpg-->
<!--Bgr=background_gradient.jpg-->
<div id="wrapper">
<div id="pagetitle"></div><div id="thumbnails"></div>
<div id="subtitle">
Enter: Slideshow Subtitle
</div>
<div id="copyright">
Enter: Copyright Info
</div>
<div id="legend"></div>
<div id="navigation"><a href="#" id="previous" title="Previous picture (left arrow key)">Previous</a> <span id="counter"></span> <a href="#" id="next" title="Next picture (right arrow key)">Next</a></div>
<div id="image"><img id="slide" alt=""></div>
<div id="autostop"><a href="#" id="autoStop" title="Play or stop the slideshow">Auto</a></div>
<noscript>
<p class="noscript">This slideshow needs JavaScript to show its pictures.</p>
</noscript>
</div>
<!-- Slideshow page made with Pelmark -->
<script type="text/javascript" src="_jas.js"></script>
<script type="text/javascript">
window.onload = function () {
jasSlideshow.start();
};
</script>
</body>
</html>
