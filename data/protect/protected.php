<?php include("login.txt"); ?><!DOCTYPE html>
<html lang="en">
<head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>Protected page</title>
</head>
<body style="font-family:Verdana">
<p>You are logged in: this page, like a protected slideshow, is shown only
after the password of login.txt was given.</p>
</body>
</html>
